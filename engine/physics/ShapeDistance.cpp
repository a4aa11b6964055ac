/*
 * Computes signed point-to-surface distances. The point is first moved into the body's frame,
 * where box and capsule are centred on the origin; a sphere looks the same from any side, so its
 * pose origin is enough.
 */
#include "engine/physics/ShapeDistance.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CollisionBody.h"

namespace engine {

btScalar ShapeDistance::Box(const btVector3& p, const btVector3& h) {
  // Half extents (1, 1, 1): point (3, 0, 0) gives outside (2, 0, 0) and 2; point (0.5, 0, 0) gives
  // max(-0.5, -1, -1) = -0.5.
  const btVector3 outside(std::max(std::abs(p.x()) - h.x(), btScalar(0)),
                          std::max(std::abs(p.y()) - h.y(), btScalar(0)),
                          std::max(std::abs(p.z()) - h.z(), btScalar(0)));
  const btScalar out = outside.length();
  if (out > 0) return out;
  // Inside: minus the distance to the nearest face.
  return std::max({std::abs(p.x()) - h.x(), std::abs(p.y()) - h.y(), std::abs(p.z()) - h.z()});
}

btScalar ShapeDistance::Capsule(const btVector3& p, btScalar radius, btScalar halfHeight,
                                int axis) {
  // Nearest point of the core segment; the other two components stay 0.
  btVector3 nearest(0, 0, 0);
  nearest[axis] = std::clamp(p[axis], -halfHeight, halfHeight);
  return (p - nearest).length() - radius;
}

std::optional<btScalar> ShapeDistance::FromPoint(const CollisionBody& body,
                                                 const btVector3& point) {
  switch (body.kind()) {
    case ShapeKind::Sphere:
      return (point - body.pose().getOrigin()).length() - body.radius();
    case ShapeKind::Box:
      return Box(body.pose().invXform(point), body.halfExtents());
    case ShapeKind::Capsule:
      return Capsule(body.pose().invXform(point), body.radius(), body.halfHeight(), body.axis());
    case ShapeKind::Mesh:
    case ShapeKind::None:
      break;
  }
  return std::nullopt;
}

}  // namespace engine
