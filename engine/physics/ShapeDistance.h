#pragma once

#include <LinearMath/btVector3.h>

#include <optional>

namespace engine {

class CollisionBody;

// Exact distances from a point to the surface of a box, sphere or capsule body: positive
// outside, negative inside. A sphere overlaps a body when this distance from its centre is
// below its radius, which is much cheaper than a general convex test.
class ShapeDistance {
 public:
  // Nothing for a mesh (or no shape).
  static std::optional<btScalar> FromPoint(const CollisionBody& body, const btVector3& point);

  static btScalar Box(const btVector3& localPoint, const btVector3& halfExtents);
  static btScalar Capsule(const btVector3& localPoint, btScalar radius, btScalar halfHeight,
                          int axis);
};

}  // namespace engine
