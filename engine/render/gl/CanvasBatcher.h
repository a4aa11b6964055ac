#pragma once

#include <vector>

#include "engine/render/CanvasDrawList.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/StreamGeometry.h"

namespace engine {

// Turns a frame's canvases (already in drawing order) into screen-pixel triangles: images as
// they come, labels as glyph quads from the atlas. Items that follow each other with the same
// texture, blend and clip rect share one batch, so a canvas of plain and same-sprite images is
// one draw call; order is never changed.
class CanvasBatcher {
 public:
  explicit CanvasBatcher(GlyphAtlas& atlas) : atlas_(atlas) {}

  void Build(const std::vector<CanvasDraw>& canvases);
  const StreamGeometry& geometry() const { return geometry_; }

 private:
  void AddGeometry(const UIGeometry& geometry, const std::optional<Rect>& clip);
  void AddText(const UIText& text, const std::optional<Rect>& clip);

  GlyphAtlas& atlas_;
  StreamGeometry geometry_;
  std::vector<StreamVertex> scratch_;
};

}  // namespace engine
