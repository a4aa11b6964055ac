#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Shows a sprite on a quad in its object's xy plane: rect / pixelsPerUnit units large, the pivot
// at the object's origin, tinted by `color`. Without a material the backend uses its default
// sprite material.
class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void set_color(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void set_flipX(bool value) { flipX_ = value; }
  bool flipY() const { return flipY_; }
  void set_flipY(bool value) { flipY_ = value; }

  Bounds bounds() const override;
  void CollectDraws(FrameDrawList& frame) const override;

 private:
  Bounds LocalBounds() const;

  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
