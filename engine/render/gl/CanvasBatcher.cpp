/*
 * Flattens canvas items into one stream of triangles, replacing the previous frame's on each
 * Build. Both item kinds follow the same path: skip if empty, describe the needed state in a batch
 * key, select it with Use, then append vertices. Items are visited in list order, which keeps
 * later ones on top.
 */
#include "engine/render/gl/CanvasBatcher.h"

#include <variant>

#include "engine/render/Material.h"
#include "engine/render/gl/TextLayout.h"

namespace engine {

void CanvasBatcher::Build(const std::vector<CanvasDraw>& canvases) {
  geometry_.Clear();
  for (const CanvasDraw& canvas : canvases)
    for (const CanvasDrawItem& item : canvas.items) {
      if (const auto* geometry = std::get_if<UIGeometry>(&item.content))
        AddGeometry(*geometry, item.clipRect);
      else
        AddText(std::get<UIText>(item.content), item.clipRect);
    }
}

void CanvasBatcher::AddGeometry(const UIGeometry& geometry, const std::optional<Rect>& clip) {
  // Returning before Use keeps an item with nothing to draw from changing the current batch key.
  if (geometry.indices.empty()) return;
  StreamBatchKey key;
  key.texture = geometry.texture;
  // Geometry without a material falls back to alpha blending.
  key.blend = geometry.material ? geometry.material->shader()->blendMode() : BlendMode::AlphaBlend;
  key.clip = clip;
  geometry_.Use(key);
  // The buffer is a member so that its capacity is reused from item to item.
  scratch_.clear();
  for (const UIVertex& v : geometry.vertices)
    scratch_.push_back(StreamGeometry::Vertex({v.position.x, v.position.y, 0.f}, v.uv, v.color));
  geometry_.AddTriangles(scratch_, geometry.indices);
}

void CanvasBatcher::AddText(const UIText& text, const std::optional<Rect>& clip) {
  const TextLayout::Result layout = TextLayout::Layout(text, atlas_);
  if (layout.quads.empty()) return;
  StreamBatchKey key;
  // Texture and blend stay at their defaults, so consecutive labels with the same clip rect have
  // equal keys.
  key.glyphs = true;
  key.clip = clip;
  geometry_.Use(key);
  for (const GlyphQuad& q : layout.quads) {
    const Rect& s = q.screen;
    const Rect& t = q.uv;
    // The atlas's rows run down from its top, the screen's up from its bottom.
    geometry_.AddQuad({StreamGeometry::Vertex({s.xMin(), s.yMin(), 0.f}, {t.xMin(), t.yMax()}, q.color),
                       StreamGeometry::Vertex({s.xMin(), s.yMax(), 0.f}, {t.xMin(), t.yMin()}, q.color),
                       StreamGeometry::Vertex({s.xMax(), s.yMax(), 0.f}, {t.xMax(), t.yMin()}, q.color),
                       StreamGeometry::Vertex({s.xMax(), s.yMin(), 0.f}, {t.xMax(), t.yMax()}, q.color)});
  }
}

}  // namespace engine
