#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/FrameDrawList.h"
#include "engine/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of the components that draw something: materials (one per sub-mesh), the enabled flag,
// shadows, and whether the last drawn frame showed it.
// sharedMaterial(s) are the assets as given; material(s) give this renderer its own copy of each
// (made on first access, named "<name> (Instance)") so that changing it touches no other
// renderer. Once copied, sharedMaterial returns the copy too; set_sharedMaterial goes back to a
// shared asset, and set_material takes the given material as the renderer's own.
class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  std::shared_ptr<Material> sharedMaterial() const;
  void set_sharedMaterial(std::shared_ptr<Material> material);
  std::vector<std::shared_ptr<Material>> sharedMaterials() const;
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Null while the renderer has no material.
  std::shared_ptr<Material> material();
  void set_material(std::shared_ptr<Material> material);
  std::vector<std::shared_ptr<Material>> materials();
  void set_materials(std::vector<std::shared_ptr<Material>> materials);

  ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
  void set_shadowCastingMode(ShadowCastingMode mode) { shadowCastingMode_ = mode; }
  bool receiveShadows() const { return receiveShadows_; }
  void set_receiveShadows(bool value) { receiveShadows_ = value; }
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int order) { sortingOrder_ = order; }

  // Whether some camera drew it in the last frame that was rendered (false without a backend).
  bool isVisible() const { return isVisible_; }
  // The world box around what it draws.
  virtual Bounds bounds() const;

  // Adds what this renderer draws now to the frame. Called for enabled renderers on active
  // objects only.
  virtual void CollectDraws(FrameDrawList& frame) const = 0;

 protected:
  Renderer();

 private:
  friend class FrameBuilder;
  struct Slot {
    std::shared_ptr<Material> material;
    bool own = false;  // this renderer's copy (or given through set_material)
  };
  void MakeOwn(Slot& slot);

  std::vector<Slot> slots_;
  ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
  bool receiveShadows_ = true;
  int sortingOrder_ = 0;
  bool isVisible_ = false;
};

}  // namespace engine
