#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along the object's x, y or z axis (`direction` 0, 1 or 2):
// `height` is its whole length, caps included (never less than twice the radius). The
// height follows the scale of its axis, the radius the larger of the other two.
class CapsuleCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void set_center(Vector3 value);
  float radius() const { return radius_; }
  void set_radius(float value);
  float height() const { return height_; }
  void set_height(float value);
  int direction() const { return direction_; }
  // 0, 1 or 2; anything else logs an error and changes nothing.
  void set_direction(int value);

 protected:
  Vector3 shapeCenter() const override { return center_; }
  void ShapeBody(CollisionBody& body, Vector3 lossyScale) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace engine
