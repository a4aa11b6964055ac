/*
 * Draws a texture as one quad over the element's rectangle and can size that rectangle to match
 * the texture.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UIGeometryBuilder.h"

namespace engine {

void RawImage::set_texture(std::shared_ptr<Texture> texture) {
  if (texture_ == texture) return;
  texture_ = std::move(texture);
  SetLayoutDirty();
}

void RawImage::SetNativeSize() {
  if (!texture_) return;
  RectTransform& rt = rectTransform();
  // With the anchors together the parent adds nothing to the size, so sizeDelta is the full size:
  // a 256-pixel-wide texture with a uv width of 0.5 gives 128.
  rt.set_anchorMax(rt.anchorMin());
  rt.set_sizeDelta({static_cast<float>(texture_->width()) * uvRect_.width,
                    static_cast<float>(texture_->height()) * uvRect_.height});
}

void RawImage::PopulateDraw(std::vector<CanvasDrawItem>& items, const GraphicDrawContext& context) const {
  UIGeometryBuilder builder(LocalToScreen(), DrawColor(context));
  builder.AddQuad(rectTransform().rect(), uvRect_);
  if (builder.empty()) return;
  UIGeometry geometry = builder.Take();
  geometry.texture = texture_;
  items.push_back(MakeItem(context, std::move(geometry)));
}

}  // namespace engine
