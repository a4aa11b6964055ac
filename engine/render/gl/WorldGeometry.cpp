/*
 * Builds sprite quads and camera-facing strips on the CPU and appends them to a `StreamGeometry`.
 * Both paths multiply the draw's colours by `Tint`, take a batch key from `KeyOf`, and call `Use`
 * just before adding triangles so that these land in the right batch. Strips depend on the viewer,
 * so they have to be rebuilt for each camera.
 */
#include "engine/render/gl/WorldGeometry.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

template <class T>
T At(const std::vector<T>& values, std::size_t i, T fallback) {
  if (values.empty()) return fallback;
  // Past the end the last value repeats: widths {2, 1} give 1 for point 5.
  return values[std::min(i, values.size() - 1)];
}

}  // namespace

Color WorldGeometry::Tint(const Material* material) {
  if (!material) return Color::white();
  // "_TintColor" counts only when "_Color" is absent; doubling makes 0.5 the neutral value.
  if (!material->HasProperty("_Color") && material->HasProperty("_TintColor"))
    return material->GetColor("_TintColor") * 2.f;
  return material->color();
}

StreamBatchKey WorldGeometry::KeyOf(const Material* material, std::shared_ptr<const Texture> texture) {
  StreamBatchKey key;
  key.texture = std::move(texture);
  if (material) {
    key.blend = material->shader()->blendMode();
    key.bendsWorld = material->shader()->bendsWorld();
  }
  return key;
}

void WorldGeometry::AddSprite(StreamGeometry& out, const SpriteDraw& draw) {
  const Sprite* sprite = draw.sprite.get();
  // A zero scale would divide by zero below.
  if (!sprite || sprite->pixelsPerUnit() <= 0.f) return;
  const float ppu = sprite->pixelsPerUnit();
  // The pivot lands on the object's origin: a 100x50 sprite at 100 pixels per unit with pivot (50,
  // 25) spans (-0.5, -0.25) to (0.5, 0.25).
  const Vector2 low = -sprite->pivot() / ppu;
  const Vector2 high = low + sprite->rect().size() / ppu;
  Rect uv = sprite->uvRect();
  float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
  // Swapping the uv instead of the corners leaves the quad's position and winding unchanged.
  if (draw.flipX) std::swap(u0, u1);
  if (draw.flipY) std::swap(v0, v1);
  const Color color = draw.color * Tint(draw.material.get());
  const Matrix4x4& m = draw.localToWorld;
  out.Use(KeyOf(draw.material.get(), sprite->texture()));
  out.AddQuad({StreamGeometry::Vertex(m.MultiplyPoint3x4({low.x, low.y, 0.f}), {u0, v0}, color),
               StreamGeometry::Vertex(m.MultiplyPoint3x4({low.x, high.y, 0.f}), {u0, v1}, color),
               StreamGeometry::Vertex(m.MultiplyPoint3x4({high.x, high.y, 0.f}), {u1, v1}, color),
               StreamGeometry::Vertex(m.MultiplyPoint3x4({high.x, low.y, 0.f}), {u1, v0}, color)});
}

void WorldGeometry::AddPolyline(StreamGeometry& out, const PolylineDraw& line, const Viewer& viewer) {
  const std::size_t n = line.points.size();
  if (n < 2) return;
  const Color tint = Tint(line.material.get());
  std::vector<StreamVertex> vertices;
  vertices.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3 p = line.points[i];
    // Inner points take their direction from both neighbours, and the ends of an open line from
    // their single one: with three points, p1 - p0, p2 - p0, p2 - p1. A loop wraps round instead.
    const std::size_t prev = i > 0 ? i - 1 : (line.loop ? n - 1 : 0);
    const std::size_t next = i + 1 < n ? i + 1 : (line.loop ? 0 : n - 1);
    const Vector3 tangent = line.points[next] - line.points[prev];
    const Vector3 toViewer = viewer.orthographic ? viewer.back : (viewer.position - p).normalized();
    Vector3 side = Vector3::Cross(tangent, toViewer).normalized();
    // A tangent pointing straight at the viewer gives no sideways direction, so world up is tried,
    // then a fixed axis for a vertical tangent; otherwise the strip would collapse to zero width
    // here.
    if (side == Vector3::zero()) side = Vector3::Cross(tangent, Vector3::up()).normalized();
    if (side == Vector3::zero()) side = Vector3::right();
    const float half = At(line.widths, i, 1.f) * 0.5f;
    const Color color = At(line.colors, i, Color::white()) * tint;
    // The early return for fewer than two points keeps this divisor above zero.
    const float u = static_cast<float>(i) / static_cast<float>(n - 1);
    vertices.push_back(StreamGeometry::Vertex(p - side * half, {u, 0.f}, color));
    vertices.push_back(StreamGeometry::Vertex(p + side * half, {u, 1.f}, color));
  }
  std::vector<int> indices;
  const std::size_t segments = line.loop ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    // Point s owns vertices 2s and 2s + 1. The modulo closes a loop: with three points the last
    // segment joins 4 and 5 to 0 and 1.
    const int a = static_cast<int>(2 * s), b = static_cast<int>(2 * ((s + 1) % n));
    indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  const auto texture = line.material ? line.material->mainTexture() : nullptr;
  out.Use(KeyOf(line.material.get(), texture));
  out.AddTriangles(vertices, indices);
}

}  // namespace engine
