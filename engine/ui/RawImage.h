#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture (a render texture's view, a downloaded picture) stretched over the rectangle,
// showing the part `uvRect` of it.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<Texture> texture);
  Rect uvRect() const { return uvRect_; }
  void set_uvRect(Rect value) { uvRect_ = value; }

  // Sizes the rectangle to the shown part of the texture, in pixels.
  void SetNativeSize();

  void PopulateDraw(std::vector<CanvasDrawItem>& items, const GraphicDrawContext& context) const override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0.f, 0.f, 1.f, 1.f};
};

}  // namespace engine
