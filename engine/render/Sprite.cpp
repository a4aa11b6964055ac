/*
 * Builds sprites through a factory that checks its input first. A missing texture, a rect outside
 * it or a non-positive pixelsPerUnit is logged and gives null before the constructor runs, so code
 * that later divides by pixelsPerUnit need not test for zero.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border, std::string name) {
  if (!texture) {
    Debug::LogError("Sprite::Create '" + name + "': no texture");
    return nullptr;
  }
  // The far edges may touch the texture's: in a 64 pixel wide texture, x 32 with width 32 passes
  // and width 33 fails. NaN fails these comparisons, and nothing fits an empty 0x0 texture.
  const bool inside = rect.x >= 0.f && rect.y >= 0.f && rect.width > 0.f && rect.height > 0.f &&
                      rect.xMax() <= static_cast<float>(texture->width()) &&
                      rect.yMax() <= static_cast<float>(texture->height());
  if (!inside) {
    Debug::LogError("Sprite::Create '" + name + "': the rect lies outside the " +
                    std::to_string(texture->width()) + "x" + std::to_string(texture->height()) + " texture");
    return nullptr;
  }
  if (!(pixelsPerUnit > 0.f)) {
    Debug::LogError("Sprite::Create '" + name + "': pixelsPerUnit must be positive");
    return nullptr;
  }
  return std::make_shared<Sprite>(Key{}, std::move(texture), rect, pivot, pixelsPerUnit, border, std::move(name));
}

Sprite::Sprite(Key, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               Vector4 border, std::string name)
    : Object(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit),
      border_(border) {}

Rect Sprite::uvRect() const {
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  // In a 256x128 texture the rect (64, 32, 128, 64) becomes (0.25, 0.25, 0.5, 0.5).
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
