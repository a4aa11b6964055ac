#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/CanvasDrawList.h"

namespace engine {

// Builds a graphic's triangles in screen pixels from shapes given in its local space.
class UIGeometryBuilder {
 public:
  UIGeometryBuilder(const Matrix4x4& localToScreen, Color color) : toScreen_(localToScreen), color_(color) {}

  // A rectangle with the texture region `uv` stretched over it.
  void AddQuad(const Rect& local, const Rect& uv);
  // A fan of triangles from `centre` through `outline` in order; texture coordinates map `bounds`
  // onto `uv` linearly.
  void AddFan(Vector2 centre, const std::vector<Vector2>& outline, const Rect& bounds, const Rect& uv);

  UIGeometry Take() { return std::move(geometry_); }
  bool empty() const { return geometry_.indices.empty(); }

 private:
  int AddVertex(Vector2 local, Vector2 uv);

  Matrix4x4 toScreen_;
  Color color_;
  UIGeometry geometry_;
};

}  // namespace engine
