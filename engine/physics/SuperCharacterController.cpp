/*
 * Runs a character in discrete updates: probe the ground, let the state machine move the
 * transform, then correct where it ended up. Update decides how many SingleUpdate calls a frame
 * gets. Within one, the corrected position is a local value, written to the transform once at the
 * end, while ground_ is probed again after a correction so that later steps judge the ground under
 * the current position. The physics world is only queried, through one filter that skips triggers
 * and the controller's own hierarchy.
 */
#include "engine/physics/SuperCharacterController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SuperStateMachine.h"

namespace engine {

namespace {

btVector3 Bt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The probe is a little thinner than the capsule, so walls it touches are not met on the way down.
constexpr float kProbeShrink = 0.9f;

bool InHierarchyOf(const CollisionBody& body, const void* root) {
  return Collider::FromBody(body)->transform().IsChildOf(*static_cast<const Transform*>(root));
}

}  // namespace

bool SuperGround::IsGrounded(bool currentlyGrounded, float within) const {
  if (!hit || distance > within) return false;
  return currentlyGrounded || angle <= slopeLimit;
}

float SuperCharacterController::deltaTime() const {
  return fixedTimeStep_ ? 1.f / static_cast<float>(fixedUpdatesPerSecond_) : frameInterval_;
}

void SuperCharacterController::set_fixedUpdatesPerSecond(int value) {
  fixedUpdatesPerSecond_ = std::max(1, value);
}

void SuperCharacterController::set_up(Vector3 value) {
  const Vector3 unit = value.normalized();
  if (unit == Vector3::zero()) {
    Debug::LogError("SuperCharacterController.up cannot be a zero vector");
    return;
  }
  up_ = unit;
}

bool SuperCharacterController::Alive() const { return !destroyed() && isActiveAndEnabled(); }

void SuperCharacterController::Update() {
  if (!fixedTimeStep_) {
    frameInterval_ = Time::deltaTime;
    if (frameInterval_ > 0.f) SingleUpdate();
    return;
  }
  const float interval = deltaTime();
  accumulated_ += Time::deltaTime;
  // At 60 updates per second a 0.04 s frame runs two updates and carries about 0.007 s over to the
  // next. A hook may disable or destroy the controller, hence the Alive check before each run.
  for (int runs = 0; accumulated_ >= interval && Alive(); ++runs) {
    if (runs == kMaxUpdatesPerFrame) {
      accumulated_ = 0.f;  // too far behind: drop the rest rather than spiral
      break;
    }
    accumulated_ -= interval;
    SingleUpdate();
  }
}

void SuperCharacterController::SingleUpdate() {
  Transform& t = transform();
  const Vector3 start = t.position();
  // The hooks read currentGround, so it has to be fresh before they run.
  ProbeGround(start);
  if (SuperStateMachineCore* machine = GetComponent<SuperStateMachineCore>()) {
    Behaviour& behaviour = machine->machineBehaviour();
    if (behaviour.enabled()) {
      Lifecycle::Call(behaviour, "SuperUpdate", [machine] { machine->SuperUpdate(); });
    }
  }
  // The hooks are outside code; after one has disabled or destroyed this object, its transform is
  // left as they set it.
  if (!Alive()) return;

  // Starts from the position before the hooks ran, so the path they covered is checked and not
  // just its end.
  Vector3 position = PushOutAlong(start, t.position());
  ProbeGround(position);
  if (slopeLimiting_ && LimitSlope(start, position)) {
    // Taking the climb back may have put the capsule into another collider, and ground_ still
    // describes the old spot.
    position = PushOut(position);
    ProbeGround(position);
  }
  if (clamping_ && ground_.hit && ground_.distance <= clampDistance_ &&
      ground_.angle <= slopeLimit_) {
    position -= up_ * ground_.distance;
    ground_.distance = 0.f;
  }
  if (position != t.position()) t.set_position(position);
}

QueryFilter SuperCharacterController::SolidFilter() const {
  QueryFilter filter =
      PhysicsSystem::Instance().PrepareQuery(collisionMask_, QueryTriggerInteraction::Ignore);
  filter.exclude = &InHierarchyOf;
  filter.excludeContext = &transform();
  return filter;
}

Vector3 SuperCharacterController::WorldCenter(Vector3 position) const {
  // The offset turns with the object but is not scaled.
  return position + transform().rotation() * center_;
}

void SuperCharacterController::ProbeGround(Vector3 position) {
  const float probeRadius = radius_ * kProbeShrink;
  const float halfSegment = std::max(0.f, height_ * 0.5f - radius_);
  // Half the height less the radius reaches the cap's centre: 1 - 0.5 = 0.5 below the middle with
  // the default size.
  const Vector3 lowest = WorldCenter(position) - up_ * halfSegment;  // centre of the lower cap
  // With radius 0.5 the probe has 0.45 and lift is 0.05. The cast is longer by that much, and a
  // hit at 0.05 is reported as distance 0.
  const float lift = radius_ - probeRadius;  // the probe's bottom sits this far above the base
  ground_ = SuperGround();
  ground_.slopeLimit = slopeLimit_;
  const std::optional<BodyHit> hit = PhysicsSystem::Instance().world().SphereCast(
      Bt(lowest), probeRadius, Bt(-up_), groundProbeDistance_ + lift, SolidFilter());
  if (!hit) return;
  ground_.hit = true;
  ground_.point = FromBt(hit->point);
  ground_.normal = FromBt(hit->normal);
  ground_.distance = hit->distance - lift;
  ground_.angle = Vector3::Angle(ground_.normal, up_);
  ground_.collider = Collider::FromBody(*hit->body);
}

Vector3 SuperCharacterController::PushOut(Vector3 position) const {
  // Bullet's capsule height leaves out the caps. A height below two radii becomes a plain sphere.
  const float segment = std::max(0.f, height_ - 2.f * radius_);
  const btCapsuleShape capsule(radius_, segment);
  // btCapsuleShape stands along Y, so it is turned to the up vector; the object's own rotation
  // plays no part here.
  const Quaternion turn = Quaternion::FromToRotation(Vector3::up(), up_);
  const btQuaternion rotation(turn.x, turn.y, turn.z, turn.w);
  const QueryFilter filter = SolidFilter();
  CollisionWorld& world = PhysicsSystem::Instance().world();
  // Each pass resolves only the deepest overlap, which can push into a neighbour, as in a corner.
  // The limit stops two facing walls from trading the capsule back and forth forever.
  for (int i = 0; i < kMaxPushIterations; ++i) {
    const std::optional<Penetration> p =
        world.DeepestPenetration(capsule, btTransform(rotation, Bt(WorldCenter(position))), filter);
    if (!p) break;
    position += FromBt(p->direction) * p->depth;
  }
  return position;
}

// A move longer than half the radius is pushed out in steps of at most that, so that a thin wall
// is met on the way rather than landed beyond.
Vector3 SuperCharacterController::PushOutAlong(Vector3 start, Vector3 end) const {
  const Vector3 move = end - start;
  // The floor keeps a zero radius from dividing by zero.
  const float stepLength = std::max(radius_ * 0.5f, 1e-3f);
  // Radius 0.5 and a move of 1.1 give 1.1 / 0.25 = 4.4, so 5 steps of 0.22. The minimum of 1 lets
  // a motionless capsule still be pushed out.
  const int steps = std::clamp(static_cast<int>(std::ceil(move.magnitude() / stepLength)), 1, kMaxPushSteps);
  Vector3 position = start;
  // Each step continues from the pushed-out position, so the rest of the move slides along a wall.
  for (int i = 1; i <= steps; ++i) position = PushOut(position + move / static_cast<float>(steps));
  return position;
}

bool SuperCharacterController::LimitSlope(Vector3 start, Vector3& position) const {
  if (!ground_.hit || ground_.angle <= slopeLimit_ || ground_.distance > clampDistance_) {
    return false;
  }
  // Take back the part of this update's move that went up the slope.
  const Vector3 downhill = Vector3::ProjectOnPlane(ground_.normal, up_).normalized();
  // Negative when climbing: with downhill (-1, 0, 0) and a move of +0.2 in x it is -0.2, and the
  // subtraction below takes x back to the start.
  const float uphill = Vector3::Dot(position - start, downhill);
  if (uphill >= 0.f) return false;
  position -= downhill * uphill;
  return true;
}

}  // namespace engine
