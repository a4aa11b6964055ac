/*
 * Turns quads and fans given in local space into one growing list of vertices and indices. Both
 * shapes go through AddVertex, which applies the screen matrix and the colour and returns the
 * index the triangles are built from.
 */
#include "engine/ui/UIGeometryBuilder.h"

namespace engine {
namespace {

// Bounds without width or height map to uv's near edge on that axis instead of dividing by zero.
Vector2 MapUV(Vector2 p, const Rect& bounds, const Rect& uv) {
  const Vector2 t{bounds.width != 0.f ? (p.x - bounds.x) / bounds.width : 0.f,
                  bounds.height != 0.f ? (p.y - bounds.y) / bounds.height : 0.f};
  return {uv.x + t.x * uv.width, uv.y + t.y * uv.height};
}

}  // namespace

int UIGeometryBuilder::AddVertex(Vector2 local, Vector2 uv) {
  const Vector3 screen = toScreen_.MultiplyPoint3x4(Vector3(local.x, local.y, 0.f));
  geometry_.vertices.push_back(UIVertex{screen.xy(), uv, color_});
  return static_cast<int>(geometry_.vertices.size()) - 1;
}

void UIGeometryBuilder::AddQuad(const Rect& local, const Rect& uv) {
  if (local.width == 0.f || local.height == 0.f) return;
  const int a = AddVertex({local.xMin(), local.yMin()}, {uv.xMin(), uv.yMin()});
  const int b = AddVertex({local.xMin(), local.yMax()}, {uv.xMin(), uv.yMax()});
  const int c = AddVertex({local.xMax(), local.yMax()}, {uv.xMax(), uv.yMax()});
  const int d = AddVertex({local.xMax(), local.yMin()}, {uv.xMax(), uv.yMin()});
  // Both triangles share corners a and c, so four vertices serve six indices.
  geometry_.indices.insert(geometry_.indices.end(), {a, b, c, c, d, a});
}

void UIGeometryBuilder::AddFan(Vector2 centre, const std::vector<Vector2>& outline, const Rect& bounds,
                               const Rect& uv) {
  // Three points give two triangles, one gives none. The fan isn't closed: a full turn needs the
  // first point repeated last.
  if (outline.size() < 2) return;
  const int hub = AddVertex(centre, MapUV(centre, bounds, uv));
  int previous = AddVertex(outline.front(), MapUV(outline.front(), bounds, uv));
  for (std::size_t i = 1; i < outline.size(); ++i) {
    const int next = AddVertex(outline[i], MapUV(outline[i], bounds, uv));
    geometry_.indices.insert(geometry_.indices.end(), {hub, previous, next});
    previous = next;
  }
}

}  // namespace engine
