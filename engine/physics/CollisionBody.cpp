/*
 * Keeps one Bullet collision object in step with the shape, pose and flags it is given, and
 * decides when that object belongs to the world. The shape setters drop input that is not finite
 * or changes nothing, then pass a new Bullet shape to ReplaceShape, which takes the body out of
 * the world, swaps the shape and lets UpdateMembership put it back. Pose and trigger changes reach
 * the world only while the body is in it; otherwise they wait in the body until it is inserted.
 */
#include "engine/physics/CollisionBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

namespace {

bool IsFinite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool IsFinite(const btTransform& t) {
  const btMatrix3x3& b = t.getBasis();
  return IsFinite(t.getOrigin()) && IsFinite(b[0]) && IsFinite(b[1]) && IsFinite(b[2]);
}

std::unique_ptr<btCollisionShape> MakeCapsule(btScalar radius, btScalar segment, int axis) {
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, segment);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, segment);
    default: return std::make_unique<btCapsuleShape>(radius, segment);
  }
}

}  // namespace

CollisionBody::CollisionBody(CollisionWorld& world, void* owner)
    : world_(world), owner_(owner), id_(world.NextBodyId()),
      object_(std::make_unique<btCollisionObject>()) {
  // FromObject reads this pointer back, which is how the world gets from a Bullet result to the
  // body.
  object_->setUserPointer(this);
  object_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

CollisionBody::~CollisionBody() {
  if (inWorld_) world_.Remove(*this);
}

void CollisionBody::SetBox(const btVector3& halfExtents) {
  if (!IsFinite(halfExtents)) {
    Debug::LogError("BoxCollider: the size is not a finite number");
    return;
  }
  // A mirrored scale can make an extent negative; the box is the same either way, so the sign is
  // dropped before comparing.
  const btVector3 h = halfExtents.absolute();
  if (kind_ == ShapeKind::Box && h == halfExtents_) return;
  halfExtents_ = h;
  // No margin: Bullet would round the box's edges by it, and walls of boxes would get grooves.
  auto box = std::make_unique<btBoxShape>(h);
  box->setMargin(0);
  ReplaceShape(ShapeKind::Box, std::move(box));
}

void CollisionBody::SetSphere(btScalar radius) {
  if (!std::isfinite(radius)) {
    Debug::LogError("SphereCollider: the radius is not a finite number");
    return;
  }
  const btScalar r = std::abs(radius);
  if (kind_ == ShapeKind::Sphere && r == radius_) return;
  radius_ = r;
  ReplaceShape(ShapeKind::Sphere, std::make_unique<btSphereShape>(r));
}

void CollisionBody::SetCapsule(btScalar radius, btScalar height, int axis) {
  if (!std::isfinite(radius) || !std::isfinite(height)) {
    Debug::LogError("CapsuleCollider: the radius or height is not a finite number");
    return;
  }
  const btScalar r = std::abs(radius);
  // Bullet wants the distance between the cap centres, not the whole length. Radius 0.5 and height
  // 2 give half = 0.5 and a segment of 1. Radius 0.5 and height 0.6 would give -0.2, so it is held
  // at 0 and the capsule becomes a sphere.
  const btScalar half = std::max(btScalar(0), std::abs(height) * btScalar(0.5) - r);
  const int a = (axis >= 0 && axis <= 2) ? axis : 1;
  if (kind_ == ShapeKind::Capsule && r == radius_ && half == halfHeight_ && a == axis_) return;
  radius_ = r;
  halfHeight_ = half;
  axis_ = a;
  ReplaceShape(ShapeKind::Capsule, MakeCapsule(r, 2 * half, a));
}

void CollisionBody::SetMesh(std::shared_ptr<const TriangleMesh> mesh, const btVector3& scale) {
  if (!mesh) {
    ClearShape();
    return;
  }
  if (!IsFinite(scale)) {
    Debug::LogError("MeshCollider: the scale is not a finite number");
    return;
  }
  if (kind_ == ShapeKind::Mesh && mesh == mesh_ && scale == meshScale_) return;
  mesh_ = std::move(mesh);
  meshScale_ = scale;
  ReplaceShape(ShapeKind::Mesh,
               std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->shape(), scale));
}

void CollisionBody::ClearShape() {
  if (kind_ == ShapeKind::None) return;
  ReplaceShape(ShapeKind::None, nullptr);
  mesh_.reset();
}

void CollisionBody::ReplaceShape(ShapeKind kind, std::unique_ptr<btCollisionShape> shape) {
  const bool wasInWorld = inWorld_;
  // The world must let go of the body while its old shape still exists. Going out and in again
  // also gives the broadphase a box that fits the new shape.
  if (wasInWorld) world_.Remove(*this);
  // The object gets the new pointer before the assignment below frees the old shape, so it does
  // not point at freed memory.
  object_->setCollisionShape(shape.get());
  shape_ = std::move(shape);
  kind_ = kind;
  // A scaled mesh shape refers to the shape inside the mesh without owning it, so the mesh is
  // released only after that shape is gone.
  if (kind_ != ShapeKind::Mesh) mesh_.reset();
  UpdateMembership();
}

void CollisionBody::SetPose(const btTransform& pose) {
  if (!IsFinite(pose)) {
    Debug::LogError("Collider: its position or rotation is not a finite number; kept the last one");
    return;
  }
  object_->setWorldTransform(pose);
  // Outside the world there is no box to refresh; insertion computes one from this pose.
  if (inWorld_) world_.Moved(*this);
}

void CollisionBody::SetLayer(int layer) {
  if (!LayerMatrix::IsValidLayer(layer)) {
    Debug::LogError("Collider: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  layer_ = layer;
}

void CollisionBody::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  if (inWorld_) world_.TriggerChanged(*this);
}

void CollisionBody::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateMembership();
}

void CollisionBody::UpdateMembership() {
  const bool wanted = enabled_ && kind_ != ShapeKind::None;
  if (wanted == inWorld_) return;
  if (wanted) {
    world_.Insert(*this);
  } else {
    world_.Remove(*this);
  }
}

const btConvexShape* CollisionBody::convexShape() const {
  if (kind_ == ShapeKind::None || kind_ == ShapeKind::Mesh) return nullptr;
  return static_cast<const btConvexShape*>(shape_.get());
}

void CollisionBody::GetAabb(btVector3& min, btVector3& max) const {
  // In the world, the answer is the stored box that the broadphase works with. Outside it, the box
  // is computed from the shape, or shrinks to the position when there is no shape.
  const btBroadphaseProxy* proxy = object_->getBroadphaseHandle();
  if (proxy) {
    min = proxy->m_aabbMin;
    max = proxy->m_aabbMax;
  } else if (shape_) {
    shape_->getAabb(pose(), min, max);
  } else {
    min = max = pose().getOrigin();
  }
}

}  // namespace engine
