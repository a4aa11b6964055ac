/*
 * Draws a tinted rectangle for a canvas and answers hit tests against that same rectangle.
 * PopulateDraw multiplies the context's alpha into the colour, builds the quad in screen pixels
 * and wraps it in an item carrying the context's source and clip.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIGeometryBuilder.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

bool Graphic::Raycast(Vector2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

Color Graphic::DrawColor(const GraphicDrawContext& context) const {
  Color c = color_;
  c.a *= context.alpha;
  return c;
}

CanvasDrawItem Graphic::MakeItem(const GraphicDrawContext& context, UIGeometry geometry) {
  CanvasDrawItem item;
  item.source = context.source;
  item.content = std::move(geometry);
  item.clipRect = context.clip;
  return item;
}

void Graphic::PopulateDraw(std::vector<CanvasDrawItem>& items, const GraphicDrawContext& context) const {
  UIGeometryBuilder builder(LocalToScreen(), DrawColor(context));
  builder.AddQuad(rectTransform().rect(), Rect(0.f, 0.f, 1.f, 1.f));
  if (!builder.empty()) items.push_back(MakeItem(context, builder.Take()));
}

void Graphic::SetLayoutDirty() {
  // OnDisable also leads here, so an object already marked destroyed must return before its
  // transform is queued for a rebuild.
  if (gameObject().destroyed()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

}  // namespace engine
