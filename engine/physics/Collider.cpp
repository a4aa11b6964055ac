/*
 * Keeps a collision body in line with its object's transform, layer, trigger flag and rigid body.
 * Enabling registers the collider and calls Sync, which gathers the world pose and scale in one
 * walk up the parents and passes them to Place. Place compares them with the last values and
 * updates only what differs. Shape setters come in through ShapeChanged, which forces the shape to
 * be rebuilt.
 */
#include "engine/physics/Collider.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Exact comparison on purpose in Place: even the smallest change of pose must reach the body.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool IsIdentity(Quaternion q) { return q.x == 0.f && q.y == 0.f && q.z == 0.f && q.w == 1.f; }

}  // namespace

Collider::Collider() : body_(PhysicsSystem::Instance().world(), this) {}

Collider::~Collider() {
  if (registered_) PhysicsSystem::Instance().Unregister(*this);
}

void Collider::set_isTrigger(bool value) {
  isTrigger_ = value;
  if (registered_) body_.SetTrigger(value);
}

Rigidbody* Collider::attachedRigidbody() const {
  // While registered, the rigid body cached by Sync answers; otherwise the cache may be out of
  // date, so the parents are searched.
  if (registered_) return rigidbody_.get();
  return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  // Outside the world there is no box to ask for, so an empty one at the object's position is
  // returned.
  if (!body_.inWorld()) return Bounds(transform().position(), Vector3::zero());
  btVector3 min, max;
  body_.GetAabb(min, max);
  Bounds b;
  b.SetMinMax({min.x(), min.y(), min.z()}, {max.x(), max.y(), max.z()});
  return b;
}

void Collider::OnEnable() {
  PhysicsSystem::Instance().Register(*this);
  Sync();
}

void Collider::OnDisable() {
  body_.SetEnabled(false);
  PhysicsSystem::Instance().Unregister(*this);
}

void Collider::Sync(bool reshape) {
  // The shape's centre, rotation and scale in the world, and the ancestry, in one walk up.
  Vector3 centre = shapeCenter();
  Quaternion rotation = Quaternion::identity();
  Vector3 scale = Vector3::one();
  std::size_t ancestry = 0;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const Quaternion turn = t->localRotation();
    // Each level applies scale, then rotation, then position, to go from local to parent space.
    // Centre x 1 with scale 2 and position 5 becomes 7; a parent with scale 3 at the origin makes
    // it 21.
    centre = Vector3::Scale(t->localScale(), centre);
    // Most objects are not turned: skip the rotation work for them.
    if (!IsIdentity(turn)) {
      centre = turn * centre;
      // The parent's turn goes on the left because it applies after those already gathered.
      rotation = turn * rotation;
    }
    centre += t->localPosition();
    // Scales multiply per axis, regardless of turns between levels, so shear is not represented.
    scale = Vector3::Scale(t->localScale(), scale);
    // Multiplying before mixing in the next address makes the key depend on the order of the
    // ancestors too.
    ancestry = ancestry * 1000003u ^ std::hash<const void*>()(t);
  }
  // Look the rigid body up again only when a rigid body came or went or the ancestry changed.
  const std::uint64_t epoch = PhysicsSystem::Instance().rigidbodyEpoch();
  if (ancestry != ancestryKey_ || epoch != rigidbodyEpoch_) {
    ancestryKey_ = ancestry;
    rigidbodyEpoch_ = epoch;
    rigidbody_ = GetComponentInParent<Rigidbody>();
  }
  const Rigidbody* rigidbody = rigidbody_.get();
  body_.SetLayer(gameObject().layer());
  body_.SetTrigger(isTrigger_);
  // Colliders under one rigid body share its object's id as their group; without one, the
  // collider's own object supplies it.
  body_.SetGroup(rigidbody ? rigidbody->gameObject().GetInstanceID() : gameObject().GetInstanceID());
  Place(centre, rotation, scale, reshape);
  // Comes after Place, so the body has its current shape and pose before it is enabled.
  body_.SetEnabled(!rigidbody || rigidbody->detectCollisions());
}

void Collider::ShapeChanged() {
  // An unregistered collider is left alone here; OnEnable calls Sync when it comes back.
  if (registered_) Sync(true);
}

void Collider::Place(Vector3 centre, Quaternion rotation, Vector3 scale, bool reshape) {
  // The scale is built into the shape, so a new scale needs a new shape, while moving or turning
  // needs only SetPose. Until placed_ is set the last values mean nothing, so the first call does
  // both.
  if (reshape || !placed_ || !Same(scale, lastScale_)) ShapeBody(body_, scale);
  if (!placed_ || !Same(centre, lastCentre_) || !Same(rotation, lastRotation_)) {
    body_.SetPose(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                              btVector3(centre.x, centre.y, centre.z)));
  }
  placed_ = true;
  lastCentre_ = centre;
  lastRotation_ = rotation;
  lastScale_ = scale;
}

}  // namespace engine
