/*
 * Moves agents over the navigation meshes and keeps their objects in step. Enabling an agent lists
 * it, and one system per process moves the listed agents each frame. A move first makes sure the
 * agent is on a mesh, then picks up outside changes to the object, refreshes the path corners,
 * adjusts the speed, walks the corners and writes the transform. The corridor holds the true
 * position on the surface; baseOffset_ is subtracted on the way in and added on the way out.
 * lastSeen_ tells the agent's own writes from those of other code.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavSearchQueue.h"

namespace engine {

namespace {

constexpr int kCornersWalked = 4;           // corners looked at per move
constexpr float kVisibilityRange = 10.f;    // how far ahead the path is shortcut
constexpr float kTopologyPeriod = 0.5f;     // seconds between local path straightening
constexpr float kFollowDistance = 2.f;      // object moves up to this far are walked, longer ones re-placed
constexpr float kTurnThresholdSqr = 1e-8f;  // slower than this (squared) the object keeps its heading

std::vector<NavMeshAgent*>& Agents() {
  static std::vector<NavMeshAgent*>* agents = new std::vector<NavMeshAgent*>;
  return *agents;
}

Vector3 Flat(Vector3 v) { return {v.x, 0.f, v.z}; }

}  // namespace

NavMeshAgent::NavMeshAgent() = default;

// Leaves the list, which holds raw pointers, before the object is gone.
NavMeshAgent::~NavMeshAgent() { Unregister(); }

void NavMeshAgent::Register() {
  // Outlives every agent, so the system is added once and stays even when the list is empty.
  static bool systemAdded = false;
  if (!systemAdded) {
    Engine::AddSystem(FramePhase::PreLateUpdate, &NavMeshAgent::MoveAll);
    systemAdded = true;
  }
  if (!registered_) Agents().push_back(this);
  registered_ = true;
}

void NavMeshAgent::Unregister() {
  if (registered_) std::erase(Agents(), this);
  registered_ = false;
}

void NavMeshAgent::MoveAll() {
  const float dt = Time::deltaTime;
  // With time paused, waiting searches stand still too, not just movement.
  if (dt <= 0.f) return;
  NavSearchQueue::Run();
  // Move must not enable or disable agents, since that would change the list during this loop.
  for (NavMeshAgent* agent : Agents()) agent->Move(dt);
}

void NavMeshAgent::OnEnable() {
  Register();
  // Infinity stands for "nothing written yet". If no mesh is in reach now, Move tries again each
  // frame.
  lastSeen_ = Vector3::positiveInfinity();
  EnsureOnMesh();
}

void NavMeshAgent::OnDisable() {
  Unregister();
  corridor_.Clear();
  velocity_ = Vector3::zero();
  currentSpeed_ = 0.f;
}

void NavMeshAgent::set_updatePosition(bool value) {
  if (value && !updatePosition_ && isOnNavMesh()) {
    // The flag must be set before WriteTransform, which otherwise leaves the position alone.
    // Switching it on makes the object jump to where the agent is.
    updatePosition_ = true;
    WriteTransform(0.f);
  }
  updatePosition_ = value;
}

bool NavMeshAgent::isOnNavMesh() const { return isActiveAndEnabled() && corridor_.isOnMesh(); }

bool NavMeshAgent::hasPath() const { return isOnNavMesh() && corridor_.hasTarget(); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  if (!hasPath()) return NavMeshPathStatus::PathInvalid;
  return corridor_.partial() ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

Vector3 NavMeshAgent::destination() const {
  return hasPath() || pathPending() ? corridor_.destination() + Vector3::up() * baseOffset_ : nextPosition();
}

float NavMeshAgent::remainingDistance() const { return hasPath() ? corridor_.RemainingDistance() : 0.f; }

Vector3 NavMeshAgent::nextPosition() const {
  if (!corridor_.isOnMesh()) return transform().position();
  return corridor_.position() + Vector3::up() * baseOffset_;
}

void NavMeshAgent::set_nextPosition(Vector3 value) {
  if (!isOnNavMesh()) return;
  corridor_.MoveTo(value - Vector3::up() * baseOffset_);
  WriteTransform(0.f);
}

bool NavMeshAgent::EnsureOnMesh() {
  if (corridor_.isOnMesh()) return true;
  if (!isActiveAndEnabled()) return false;
  if (!corridor_.Place(transform().position() - Vector3::up() * baseOffset_, areaMask_)) return false;
  offMeshLogged_ = false;
  velocity_ = Vector3::zero();
  currentSpeed_ = 0.f;
  // A delta of 0 writes the position without turning the object.
  WriteTransform(0.f);
  return true;
}

// Picks up moves of the object made by other code since the agent last wrote it. False when
// the object went where no mesh is in reach: the agent is then off the mesh.
bool NavMeshAgent::FollowTransform() {
  // When the agent does not write the position, the object may be elsewhere on purpose, so its
  // moves are ignored.
  if (!updatePosition_) return true;
  const Vector3 seen = transform().position();
  if (seen == lastSeen_) return true;
  lastSeen_ = seen;
  const Vector3 wanted = seen - Vector3::up() * baseOffset_;
  // Only horizontal distance counts. A shift of 1.5 is walked along the surface and keeps the
  // path; one of 3 places the agent anew.
  if (Flat(wanted - corridor_.position()).magnitude() <= kFollowDistance) {
    corridor_.MoveTo(wanted);
    return true;
  }
  const bool hadPath = corridor_.hasTarget() || corridor_.pending();
  // Read before Place and set again after it, so that a long jump replans to the same destination.
  const Vector3 target = corridor_.destination();
  if (!corridor_.Place(wanted, areaMask_)) {
    corridor_.Clear();
    return false;
  }
  if (hadPath) corridor_.SetTarget(target);
  return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isActiveAndEnabled()) {
    Debug::LogError("NavMeshAgent.SetDestination on '" + name() + "': the agent is not active and enabled");
    return false;
  }
  if (!EnsureOnMesh()) {
    if (!offMeshLogged_)
      Debug::LogError("NavMeshAgent.SetDestination on '" + name() + "': the agent is not on a navigation mesh");
    offMeshLogged_ = true;
    return false;
  }
  // Follows the object first, so the path starts from where it is now and not from the last
  // frame's position.
  if (!FollowTransform()) return false;
  return corridor_.SetTarget(target - Vector3::up() * baseOffset_);
}

void NavMeshAgent::ResetPath() { corridor_.ClearTarget(); }

bool NavMeshAgent::Warp(Vector3 position) {
  if (!isActiveAndEnabled() || !corridor_.Place(position - Vector3::up() * baseOffset_, areaMask_)) return false;
  velocity_ = Vector3::zero();
  currentSpeed_ = 0.f;
  offMeshLogged_ = false;
  WriteTransform(0.f);
  return true;
}

float NavMeshAgent::TargetSpeed(float room) const {
  if (isStopped_) return 0.f;
  float target = std::max(speed_, 0.f);
  // Braking at `acceleration` from v takes v * v / (2 * acceleration).
  if (autoBraking_ && acceleration_ > 0.f) target = std::min(target, std::sqrt(2.f * acceleration_ * room));
  return target;
}

// Walks `distance` along `corners`, one surface move per corner passed.
Vector3 NavMeshAgent::WalkCorners(const std::vector<Vector3>& corners, float distance) {
  Vector3 at = corridor_.position();
  for (Vector3 corner : corners) {
    const float leg = Vector3::Distance(at, corner);
    // For legs of 1 and 2 and a distance of 1.5, the first corner is passed and 0.5 is left, so t
    // is 0.25. A leg of length 0 never gets here, so there is no division by zero.
    if (distance < leg) return corridor_.MoveTo(Vector3::Lerp(at, corner, distance / leg));
    distance -= leg;
    // Measures the next leg from where the surface move ended, which need not be the corner
    // itself.
    at = corridor_.MoveTo(corner);
  }
  return at;
}

void NavMeshAgent::Move(float deltaTime) {
  if (!EnsureOnMesh() || !FollowTransform()) {
    velocity_ = Vector3::zero();
    return;
  }
  const Vector3 from = corridor_.position();
  // Stays 0 without a target, which leads to the halt below.
  float room = 0.f;
  std::vector<Vector3> corners;
  if (corridor_.hasTarget()) {
    if ((topologyTimer_ += deltaTime) >= kTopologyPeriod) {
      topologyTimer_ = 0.f;
      corridor_.OptimizeTopology();
    }
    bool reachesTarget = false;
    corners = corridor_.Corners(2, reachesTarget);
    if (!corners.empty()) corridor_.OptimizeVisibility(corners.back(), kVisibilityRange);
    // Fetched again because the shortcut may have changed the corridor.
    corners = corridor_.Corners(kCornersWalked, reachesTarget);
    // Exact when the corners reach the end, else a lower bound (the rest as the crow flies).
    room = corridor_.LengthAlong(corners, reachesTarget) - stoppingDistance_;
  }
  if (room <= 0.f) {
    // No path, or arrived within the stopping distance.
    currentSpeed_ = 0.f;
    velocity_ = Vector3::zero();
    // Written even at rest, so an object shifted by other code is set back onto the agent's
    // surface position.
    WriteTransform(deltaTime);
    return;
  }
  const float target = TargetSpeed(room);
  const float change = std::max(acceleration_, 0.f) * deltaTime;
  // Clamped at the target so the speed does not swing around it. With acceleration 8 and a 0.02 s
  // frame the change is 0.16, so reaching 3.5 from rest takes 22 frames.
  currentSpeed_ = currentSpeed_ < target ? std::min(currentSpeed_ + change, target)
                                         : std::max(currentSpeed_ - change, target);
  // Capped at room, so a long frame does not carry the agent past its stopping distance.
  const Vector3 to = WalkCorners(corners, std::min(currentSpeed_ * deltaTime, room));
  // Taken from the distance really covered, so it can be lower than currentSpeed_, for example
  // around a corner.
  velocity_ = (to - from) / deltaTime;
  WriteTransform(deltaTime);
}

void NavMeshAgent::WriteTransform(float deltaTime) {
  Transform& t = transform();
  if (updateRotation_ && deltaTime > 0.f && Flat(velocity_).sqrMagnitude() > kTurnThresholdSqr) {
    Quaternion facing = Quaternion::LookRotation(Flat(velocity_));
    // At 120 degrees per second and a 0.02 s frame, the object turns by at most 2.4 degrees.
    t.set_rotation(Quaternion::RotateTowards(t.rotation(), facing, angularSpeed_ * deltaTime));
  }
  if (!updatePosition_) return;
  t.set_position(corridor_.position() + Vector3::up() * baseOffset_);
  // Read back from the transform, so FollowTransform later compares like with like.
  lastSeen_ = t.position();
}

}  // namespace engine
