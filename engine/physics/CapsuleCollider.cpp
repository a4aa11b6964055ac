/*
 * Fits the capsule to the world scale along its chosen axis; a setter that accepts its value
 * reshapes the body through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

void CapsuleCollider::set_center(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::set_radius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::set_height(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::set_direction(int value) {
  // ShapeBody indexes the scale with direction_, so only valid axes may be stored.
  if (value < 0 || value > 2) {
    Debug::LogError("CapsuleCollider.direction must be 0, 1 or 2, got " + std::to_string(value));
    return;
  }
  direction_ = value;
  ShapeChanged();
}

void CapsuleCollider::ShapeBody(CollisionBody& body, Vector3 s) const {
  const float along = std::abs(s[direction_]);
  // The other two axes, wrapping round: direction 1 with scale (2, 3, -4) gives along 3 and across
  // 4, so radius 0.5 becomes 2.
  const float across = std::max(std::abs(s[(direction_ + 1) % 3]), std::abs(s[(direction_ + 2) % 3]));
  body.SetCapsule(radius_ * across, height_ * along, direction_);
}

}  // namespace engine
