#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of a CharacterController touched something during its last Move (bit flags).
enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Any(CollisionFlags flags) { return flags != CollisionFlags::None; }

// An upright capsule that moves only through Move: the motion is made in short steps, and
// after each step the capsule is pushed out of the solid colliders it entered, so it slides
// along walls and stands on floors. Triggers, its own object's colliders and layers that do
// not collide with its own are passed through. It is also a capsule collider for queries and
// contacts. In Move the capsule stays upright whatever the object's rotation.
class CharacterController : public Collider {
 public:
  // Moves by `motion` (world units) and tells what it touched on the way.
  CollisionFlags Move(Vector3 motion);

  bool isGrounded() const { return Any(collisionFlags_ & CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }
  // The distance the last Move achieved, per second of Time::deltaTime.
  Vector3 velocity() const { return velocity_; }

  Vector3 center() const { return center_; }
  void set_center(Vector3 value);
  float radius() const { return radius_; }
  void set_radius(float value);
  float height() const { return height_; }
  void set_height(float value);
  // Surfaces up to this steep (degrees) count as ground below; steeper ones as sides.
  float slopeLimit() const { return slopeLimit_; }
  void set_slopeLimit(float degrees) { slopeLimit_ = degrees; }

 protected:
  Vector3 shapeCenter() const override { return center_; }
  void ShapeBody(CollisionBody& body, Vector3 lossyScale) const override;

 private:
  static constexpr int kMaxPushIterations = 8;

  CollisionFlags ResolveAt(Vector3& position) const;

  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.f;
  float slopeLimit_ = 45.f;
  CollisionFlags collisionFlags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace engine
