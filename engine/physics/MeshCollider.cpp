/*
 * Holds a shared triangle mesh and passes it, with the object's scale, to the collision body
 * whenever the shape is built.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::set_sharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

bool MeshCollider::SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  std::vector<TriangleMesh::Vertex> points;
  points.reserve(vertices.size());
  for (const Vector3& v : vertices) points.push_back({v.x, v.y, v.z});
  // If Create returns null, the previous mesh is still replaced, so failed data does not leave the
  // old shape behind.
  set_sharedMesh(TriangleMesh::Create(std::move(points), triangles));
  return mesh_ != nullptr;
}

void MeshCollider::ShapeBody(CollisionBody& body, Vector3 s) const {
  body.SetMesh(mesh_, btVector3(s.x, s.y, s.z));
}

}  // namespace engine
