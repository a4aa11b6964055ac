#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class CollisionWorld;
struct QueryFilter;

// What the controller's ground probe found under its capsule.
struct SuperGround {
  bool hit = false;
  Vector3 point;
  Vector3 normal;
  float distance = Mathf::Infinity;  // from the capsule's lowest point down to the ground
  float angle = 0.f;                 // between the ground's normal and the up vector, degrees
  Ref<Collider> collider;
  float slopeLimit = 80.f;           // the controller's limit when the probe ran

  // Ground lies within `distance` below the capsule. Gaining the ground (not currently
  // grounded) also needs it walkable: no steeper than the slope limit.
  bool IsGrounded(bool currentlyGrounded, float distance) const;
};

// The kit's character controller. It moves nothing by itself: each controller update it
// probes the ground, lets the SuperStateMachine on its object run (the hooks move the object),
// pushes its capsule out of the solid colliders of its mask, then, when switched on, keeps it
// off slopes steeper than the limit and clamps it down onto the ground. With a fixed time
// step it runs fixedUpdatesPerSecond updates per second of scaled time, several in one frame
// when needed; otherwise one per frame. The capsule stands along the up vector; colliders of
// the controller's own object and its children are ignored.
class SuperCharacterController : public Behaviour {
 public:
  // The length of one controller update, in seconds: what the hooks move by.
  float deltaTime() const;
  bool fixedTimeStep() const { return fixedTimeStep_; }
  void set_fixedTimeStep(bool value) { fixedTimeStep_ = value; }
  int fixedUpdatesPerSecond() const { return fixedUpdatesPerSecond_; }
  // At least 1.
  void set_fixedUpdatesPerSecond(int value);

  Vector3 up() const { return up_; }
  // A zero vector logs an error and changes nothing.
  void set_up(Vector3 value);

  // The capsule, in the object's space: its centre, radius and whole height (caps included).
  Vector3 center() const { return center_; }
  void set_center(Vector3 value) { center_ = value; }
  float radius() const { return radius_; }
  void set_radius(float value) { radius_ = value; }
  float height() const { return height_; }
  void set_height(float value) { height_ = value; }
  // The layers it is pushed out of and stands on (solid colliders only).
  int collisionMask() const { return collisionMask_; }
  void set_collisionMask(int value) { collisionMask_ = value; }

  float slopeLimit() const { return slopeLimit_; }
  void set_slopeLimit(float degrees) { slopeLimit_ = degrees; }
  bool slopeLimiting() const { return slopeLimiting_; }
  void EnableSlopeLimit() { slopeLimiting_ = true; }
  void DisableSlopeLimit() { slopeLimiting_ = false; }
  bool clamping() const { return clamping_; }
  void EnableClamping() { clamping_ = true; }
  void DisableClamping() { clamping_ = false; }
  // How far below the capsule clamping still pulls it down, and how far the probe looks.
  float clampDistance() const { return clampDistance_; }
  void set_clampDistance(float value) { clampDistance_ = value; }
  float groundProbeDistance() const { return groundProbeDistance_; }
  void set_groundProbeDistance(float value) { groundProbeDistance_ = value; }

  const SuperGround& currentGround() const { return ground_; }

  void Update() override;

 private:
  static constexpr int kMaxUpdatesPerFrame = 20;
  static constexpr int kMaxPushIterations = 8;
  static constexpr int kMaxPushSteps = 1000;

  void SingleUpdate();
  QueryFilter SolidFilter() const;
  Vector3 WorldCenter(Vector3 position) const;
  void ProbeGround(Vector3 position);
  Vector3 PushOut(Vector3 position) const;
  Vector3 PushOutAlong(Vector3 start, Vector3 end) const;
  bool LimitSlope(Vector3 start, Vector3& position) const;
  bool Alive() const;

  bool fixedTimeStep_ = true;
  int fixedUpdatesPerSecond_ = 60;
  float accumulated_ = 0.f;
  float frameInterval_ = 0.f;
  Vector3 up_ = Vector3::up();
  Vector3 center_ = Vector3(0.f, 1.f, 0.f);
  float radius_ = 0.5f;
  float height_ = 2.f;
  int collisionMask_ = Physics::DefaultRaycastLayers;
  float slopeLimit_ = 80.f;
  bool slopeLimiting_ = false;
  bool clamping_ = false;
  float clampDistance_ = 0.5f;
  float groundProbeDistance_ = 2.f;
  SuperGround ground_;
};

}  // namespace engine
