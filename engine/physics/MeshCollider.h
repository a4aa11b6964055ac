#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

// Triangles in the object's space (two-sided, no inside). Meshes never touch each other.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return mesh_; }
  // Null removes the shape.
  void set_sharedMesh(std::shared_ptr<const TriangleMesh> mesh);
  // Builds the mesh from vertices and triangle indices (three per triangle). Unusable data is
  // logged and leaves the collider without a shape; returns whether it was taken.
  bool SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);

 protected:
  Vector3 shapeCenter() const override { return Vector3::zero(); }
  void ShapeBody(CollisionBody& body, Vector3 lossyScale) const override;

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
