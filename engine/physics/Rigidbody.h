#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// A body that the physics step moves by its velocity, with gravity (Physics::gravity) added
// while useGravity. There is no collision response: it passes through colliders. A
// kinematic body is not moved. With detectCollisions off its colliders leave the world
// (no queries, no contacts). Colliders on it and its children count as one body.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  Vector3 velocity() const { return velocity_; }
  void set_velocity(Vector3 value) { velocity_ = value; }
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool value) { isKinematic_ = value; }
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool value) { useGravity_ = value; }
  bool detectCollisions() const { return detectCollisions_; }
  void set_detectCollisions(bool value);

 private:
  Vector3 velocity_;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool detectCollisions_ = true;
};

}  // namespace engine
