/*
 * Checks triangle data, then wraps it for Bullet. Create is the only way in, so a constructed mesh
 * has passed Validate, and the const pointer lets colliders share it.
 */
#include "engine/physics/TriangleMesh.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {

bool Validate(const std::vector<TriangleMesh::Vertex>& vertices, const std::vector<int>& indices) {
  if (indices.empty() || indices.size() % 3 != 0) {
    Debug::LogError("MeshCollider: the index count must be a positive multiple of 3, got " +
                    std::to_string(indices.size()));
    return false;
  }
  // Bullet reads vertices by these indices without checking them, so a bad one would reach outside
  // the array.
  for (int index : indices) {
    if (index < 0 || index >= static_cast<int>(vertices.size())) {
      Debug::LogError("MeshCollider: triangle index " + std::to_string(index) +
                      " is out of range for " + std::to_string(vertices.size()) + " vertices");
      return false;
    }
  }
  // One NaN or infinity would spoil the bounds in the tree.
  for (const TriangleMesh::Vertex& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      Debug::LogError("MeshCollider: a vertex is not a finite number");
      return false;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<const TriangleMesh> TriangleMesh::Create(std::vector<Vertex> vertices,
                                                         std::vector<int> indices) {
  if (!Validate(vertices, indices)) return nullptr;
  // The constructor is private, which rules out std::make_shared.
  return std::shared_ptr<const TriangleMesh>(
      new TriangleMesh(std::move(vertices), std::move(indices)));
}

TriangleMesh::TriangleMesh(std::vector<Vertex> vertices, std::vector<int> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
  static_assert(sizeof(Vertex) == 3 * sizeof(btScalar), "vertices are handed to Bullet as is");
  // Bullet keeps pointers into both vectors and copies nothing, so neither may be resized or
  // changed while the shape lives.
  arrays_ = std::make_unique<btTriangleIndexVertexArray>(
      triangleCount(), indices_.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices_.size()), reinterpret_cast<btScalar*>(vertices_.data()),
      static_cast<int>(sizeof(Vertex)));
  shape_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
}

// Defined here, where the Bullet types are complete. Members go in reverse order: the shape, the
// arrays it reads, then the vectors.
TriangleMesh::~TriangleMesh() = default;

}  // namespace engine
