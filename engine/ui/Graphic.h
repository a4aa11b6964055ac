#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

// What the canvas passes to a graphic it draws: the canvas groups' alpha, the masks' clip
// rectangle (screen pixels) and the graphic's path.
struct GraphicDrawContext {
  float alpha = 1.f;
  std::optional<Rect> clip;
  std::string source;
};

// Base of everything a canvas draws and hit-tests. On its own it draws its rectangle in its
// colour. A raycast target is hit by any point inside its rectangle, whatever its alpha (an
// invisible full-screen graphic swallows touches).
class Graphic : public UIBehaviour {
 public:
  Color color() const { return color_; }
  void set_color(Color value) { color_ = value; }
  bool raycastTarget() const { return raycastTarget_; }
  void set_raycastTarget(bool value) { raycastTarget_ = value; }
  // Whether masks above clip it.
  bool maskable() const { return maskable_; }
  void set_maskable(bool value) { maskable_ = value; }

  // The nearest canvas at or above this object, or null.
  Canvas* canvas() const;

  // Whether the screen point lies on this graphic.
  virtual bool Raycast(Vector2 screenPoint) const;
  // Appends what this graphic draws this frame.
  virtual void PopulateDraw(std::vector<CanvasDrawItem>& items, const GraphicDrawContext& context) const;

  // Its size for layouts changed (a sprite, a text).
  void SetLayoutDirty();

  void OnEnable() override { SetLayoutDirty(); }
  void OnDisable() override { SetLayoutDirty(); }

 protected:
  Graphic() = default;

  Color DrawColor(const GraphicDrawContext& context) const;
  // Screen-space canvases: local space to screen pixels.
  Matrix4x4 LocalToScreen() const { return rectTransform().localToWorldMatrix(); }
  static CanvasDrawItem MakeItem(const GraphicDrawContext& context, UIGeometry geometry);

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  bool maskable_ = true;
};

}  // namespace engine
