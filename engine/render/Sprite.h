#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A named region of a texture, as the UI and sprite renderers show it. `rect` is in texture
// pixels; `pivot` is normalized (0..1 inside the rect); `border` (left, bottom, right, top, in
// pixels) marks the fixed edges of a sliced image.
class Sprite : public Object {
 public:
  // Null (and a logged error) when the texture is missing or the rect leaves it.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                        Vector4 border = Vector4::zero(), std::string name = {});

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  // The pivot in pixels from the rect's bottom-left corner.
  Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  Vector2 normalizedPivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector4 border() const { return border_; }
  // The rect in texture coordinates (0..1).
  Rect uvRect() const;

  struct Key {};  // Create makes sprites
  Sprite(Key, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border,
         std::string name);

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_;
};

}  // namespace engine
