/*
 * Collects triangles in shared vertex and index arrays, cut into batches that each cover a
 * contiguous index range. `Use` picks the batch and the add methods extend the last one, so a key
 * must be set before its triangles.
 */
#include "engine/render/gl/StreamGeometry.h"

#include <iterator>

namespace engine {

void StreamGeometry::Use(const StreamBatchKey& key) {
  if (!batches_.empty() && batches_.back().key == key) return;
  if (!batches_.empty() && batches_.back().indexCount == 0) {
    // An empty batch owns no indices, so it can take the new key in place and its start stays
    // right.
    batches_.back().key = key;
    return;
  }
  batches_.push_back({key, indices_.size(), 0});
}

void StreamGeometry::Grow(std::size_t indices) {
  // Triangles added before any `Use` get a default key.
  if (batches_.empty()) batches_.push_back({StreamBatchKey{}, 0, 0});
  batches_.back().indexCount += indices;
}

void StreamGeometry::AddQuad(const StreamVertex (&corners)[4]) {
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
  indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  Grow(6);
}

void StreamGeometry::AddTriangles(const std::vector<StreamVertex>& vertices, const std::vector<int>& indices) {
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  const auto count = static_cast<int>(vertices.size());
  std::size_t added = 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // Indices are rebased onto the shared array: with 4 vertices present, 0 1 2 become 4 5 6.
    indices_.insert(indices_.end(), {first + static_cast<std::uint32_t>(a), first + static_cast<std::uint32_t>(b),
                                     first + static_cast<std::uint32_t>(c)});
    added += 3;
  }
  // Returning before the vertices are appended leaves nothing behind when every triangle was
  // dropped.
  if (added == 0) return;
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  Grow(added);
}

void StreamGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

}  // namespace engine
