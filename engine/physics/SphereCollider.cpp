/*
 * Passes the sphere's settings on, calling ShapeChanged after an edit.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::set_center(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::set_radius(float value) {
  radius_ = value;
  ShapeChanged();
}

void SphereCollider::ShapeBody(CollisionBody& body, Vector3 s) const {
  // Scale (1, -3, 2) gives 3, so radius 0.5 becomes 1.5.
  const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  body.SetSphere(radius_ * scale);
}

}  // namespace engine
