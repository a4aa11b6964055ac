/*
 * Moves a capsule by splitting the motion into short steps and pushing it out of whatever it
 * overlaps after each one. Move works on a local position, which ResolveAt corrects in place, and
 * writes the transform once at the end. The contact flags of all steps are merged, then stored
 * with the resulting velocity for later queries.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

// `root` is the controller's Transform, handed over as excludeContext; without this test the
// capsule would collide with colliders in its own hierarchy.
bool InHierarchyOf(const CollisionBody& body, const void* root) {
  return Collider::FromBody(body)->transform().IsChildOf(*static_cast<const Transform*>(root));
}

}  // namespace

void CharacterController::set_center(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void CharacterController::set_radius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CharacterController::set_height(float value) {
  height_ = value;
  ShapeChanged();
}

void CharacterController::ShapeBody(CollisionBody& body, Vector3 s) const {
  body.SetCapsule(radius_ * std::max(std::abs(s.x), std::abs(s.z)), height_ * std::abs(s.y), 1);
}

// Pushes `position` out of overlaps and reports the sides touched. The transform's position is not
// read, so Move can try positions before committing one.
CollisionFlags CharacterController::ResolveAt(Vector3& position) const {
  // Solid colliders on the layers that collide with its own.
  PhysicsSystem& physics = PhysicsSystem::Instance();
  int mask = 0;
  for (int layer = 0; layer < LayerMatrix::kLayerCount; ++layer) {
    if (physics.world().layers().Collides(gameObject().layer(), layer)) {
      mask |= static_cast<int>(1u << layer);
    }
  }
  QueryFilter filter = physics.PrepareQuery(mask, QueryTriggerInteraction::Ignore);
  filter.exclude = &InHierarchyOf;
  filter.excludeContext = &transform();
  // Bullet's capsule height excludes the caps: height 2 with radius 0.5 leaves 1. A height below
  // the diameter leaves 0, a sphere.
  const btCapsuleShape capsule(radius_, std::max(0.f, height_ - 2.f * radius_));
  const float groundCos = std::cos(slopeLimit_ * Mathf::Deg2Rad);
  CollisionFlags flags = CollisionFlags::None;
  // Leaving one collider can push the capsule into another, so the deepest overlap is looked up
  // afresh each time. The limit ends the loop when the capsule is wedged, possibly with some
  // overlap left.
  for (int i = 0; i < kMaxPushIterations; ++i) {
    // Rotation moves only the centre offset; the identity rotation below keeps the capsule
    // upright.
    const Vector3 c = position + transform().rotation() * center_;
    const std::optional<Penetration> p = physics.world().DeepestPenetration(
        capsule, btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)), filter);
    if (!p) break;
    const Vector3 out(p->direction.x(), p->direction.y(), p->direction.z());
    position += out * p->depth;
    // At a limit of 45 degrees groundCos is about 0.707: a 30-degree slope pushes with y 0.87 and
    // is ground, a 60-degree one with y 0.5 is a side.
    if (out.y >= groundCos) {
      flags = flags | CollisionFlags::Below;
    } else if (out.y <= -groundCos) {
      flags = flags | CollisionFlags::Above;
    } else {
      flags = flags | CollisionFlags::Sides;
    }
  }
  return flags;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
  Transform& t = transform();
  const Vector3 start = t.position();
  Vector3 position = start;
  // Steps of at most half the radius, so that thin walls are not skipped.
  const float stepLength = std::max(radius_ * 0.5f, 1e-3f);
  // Radius 0.5 gives steps of 0.25, so a motion of 1 takes 4. At least one step runs, so even zero
  // motion resolves overlaps and refreshes the flags; past 1000 steps each step gets longer
  // instead.
  const int steps = std::clamp(static_cast<int>(std::ceil(motion.magnitude() / stepLength)), 1, 1000);
  CollisionFlags flags = CollisionFlags::None;
  for (int i = 0; i < steps; ++i) {
    position += motion / static_cast<float>(steps);
    // The next step starts from the corrected position, which turns motion into a wall into
    // sliding along it.
    flags = flags | ResolveAt(position);
  }
  t.set_position(position);
  collisionFlags_ = flags;
  // Uses the net displacement, pushes included, so a blocked move reports less than was asked; a
  // zero deltaTime would divide by zero.
  velocity_ = Time::deltaTime > 0.f ? (position - start) / Time::deltaTime : Vector3::zero();
  return flags;
}

}  // namespace engine
