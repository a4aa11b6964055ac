/*
 * Gives the collision body a box scaled to the world, and reshapes it whenever centre or size is
 * set.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::set_center(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::set_size(Vector3 value) {
  size_ = value;
  ShapeChanged();
}

void BoxCollider::ShapeBody(CollisionBody& body, Vector3 s) const {
  // Half extents, kept positive under mirroring: size 2 at scale -3 gives 3.
  body.SetBox(btVector3(std::abs(size_.x * s.x), std::abs(size_.y * s.y), std::abs(size_.z * s.z)) *
              btScalar(0.5));
}

}  // namespace engine
