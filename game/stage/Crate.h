#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/stage/Destructible.h"

// A destructible that flashes all its renderers on a hit and, when it bursts, drops experience
// and hearts and frees its own stage's exit.
class DropManager;

class Crate : public Destructible {
 public:
  static constexpr float kDropHeight = 1.2f;

  std::vector<engine::Ref<engine::Renderer>> _renderers;
  std::vector<std::shared_ptr<engine::Material>> originalMaterials;
  std::vector<std::shared_ptr<engine::Material>> additiveMaterials;

  void Awake() override;
  void OnEnable() override;

 protected:
  void ShowHitStart() override;
  void ShowHitEnd() override;
  void Burst() override;

 private:
  void SpawnLoot(DropManager& drops);
  void UseMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials);
};
