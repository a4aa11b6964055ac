#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// A vertex of geometry rebuilt every frame (sprites, trails, lines, canvases, text).
struct StreamVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// How a run of triangles is drawn; consecutive triangles with equal keys share one draw call.
struct StreamBatchKey {
  std::shared_ptr<const Texture> texture;  // null: plain colour
  bool glyphs = false;                     // the glyph atlas instead of `texture`
  BlendMode blend = BlendMode::AlphaBlend;
  bool bendsWorld = false;
  std::optional<Rect> clip;  // screen pixels

  bool operator==(const StreamBatchKey& other) const {
    return texture == other.texture && glyphs == other.glyphs && blend == other.blend &&
           bendsWorld == other.bendsWorld && clip == other.clip;
  }
};

struct StreamBatch {
  StreamBatchKey key;
  std::size_t firstIndex = 0;
  std::size_t indexCount = 0;
};

// Triangles with their batches, in drawing order.
class StreamGeometry {
 public:
  // Starts (or continues, when the key is the last batch's) the batch the next triangles join.
  void Use(const StreamBatchKey& key);
  // A quad from four corners in order around it (two triangles: 0 1 2, 0 2 3).
  void AddQuad(const StreamVertex (&corners)[4]);
  // Vertices with indices into them (three per triangle); indices outside are dropped with
  // their triangle.
  void AddTriangles(const std::vector<StreamVertex>& vertices, const std::vector<int>& indices);
  void Clear();

  const std::vector<StreamVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<StreamBatch>& batches() const { return batches_; }
  bool empty() const { return indices_.empty(); }

  static StreamVertex Vertex(Vector3 position, Vector2 uv, Color color) {
    return {position.x, position.y, position.z, uv.x, uv.y, color.r, color.g, color.b, color.a};
  }

 private:
  void Grow(std::size_t indices);

  std::vector<StreamVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<StreamBatch> batches_;
};

}  // namespace engine
