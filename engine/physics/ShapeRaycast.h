#pragma once

#include <LinearMath/btVector3.h>

#include <optional>

namespace engine {

class CollisionBody;
class TriangleMesh;

// Ray tests against the collider shapes. Directions are unit vectors. A hit is the first
// surface the ray crosses from outside within maxDistance; a ray that starts inside a solid
// shape reports nothing. Meshes are two-sided, with the normal facing the ray.
struct ShapeRayHit {
  btScalar distance = 0;
  btVector3 normal{0, 0, 0};
};

class ShapeRaycast {
 public:
  // Local-frame tests: the shape is centred on the origin.
  static std::optional<ShapeRayHit> Box(const btVector3& origin, const btVector3& direction,
                                        const btVector3& halfExtents, btScalar maxDistance);
  static std::optional<ShapeRayHit> Sphere(const btVector3& origin, const btVector3& direction,
                                           btScalar radius, btScalar maxDistance);
  // The capsule's caps are centred at +-halfHeight on `axis`.
  static std::optional<ShapeRayHit> Capsule(const btVector3& origin, const btVector3& direction,
                                            btScalar radius, btScalar halfHeight, int axis,
                                            btScalar maxDistance);
  static std::optional<ShapeRayHit> Mesh(const btVector3& origin, const btVector3& direction,
                                         const TriangleMesh& mesh, const btVector3& scale,
                                         btScalar maxDistance);

  // World-space test against a body at its pose; the normal comes back in world space.
  static std::optional<ShapeRayHit> Body(const CollisionBody& body, const btVector3& origin,
                                         const btVector3& direction, btScalar maxDistance);
};

}  // namespace engine
