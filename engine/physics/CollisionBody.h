#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

namespace engine {

class CollisionWorld;
class TriangleMesh;

enum class ShapeKind { None, Box, Sphere, Capsule, Mesh };

// One collider's record in the collision world: its shape at world size, the pose of the
// shape's centre, its layer, trigger flag, enabled flag and group. A body takes part in
// queries and contacts only while it is enabled and has a shape. Bodies of the same non-zero
// group never touch each other (the colliders of one object or one rigid body).
// The world must outlive its bodies.
class CollisionBody {
 public:
  explicit CollisionBody(CollisionWorld& world, void* owner = nullptr);
  ~CollisionBody();
  CollisionBody(const CollisionBody&) = delete;
  CollisionBody& operator=(const CollisionBody&) = delete;

  void SetBox(const btVector3& halfExtents);
  void SetSphere(btScalar radius);
  // height is the whole length, caps included; axis 0, 1 or 2 is x, y or z.
  void SetCapsule(btScalar radius, btScalar height, int axis);
  // A null mesh removes the shape.
  void SetMesh(std::shared_ptr<const TriangleMesh> mesh, const btVector3& scale);
  void ClearShape();
  void SetPose(const btTransform& pose);
  void SetLayer(int layer);
  void SetTrigger(bool trigger);
  void SetEnabled(bool enabled);
  void SetGroup(std::int64_t group) { group_ = group; }

  ShapeKind kind() const { return kind_; }
  const btVector3& halfExtents() const { return halfExtents_; }
  btScalar radius() const { return radius_; }
  // Capsule: half the distance between the centres of its caps.
  btScalar halfHeight() const { return halfHeight_; }
  int axis() const { return axis_; }
  const TriangleMesh* mesh() const { return mesh_.get(); }
  const btVector3& meshScale() const { return meshScale_; }
  const btTransform& pose() const { return object_->getWorldTransform(); }
  int layer() const { return layer_; }
  bool isTrigger() const { return trigger_; }
  bool enabled() const { return enabled_; }
  std::int64_t group() const { return group_; }
  // Unique within the world, increasing with creation.
  std::uint32_t id() const { return id_; }
  void* owner() const { return owner_; }
  bool inWorld() const { return inWorld_; }
  // Counts the times it entered the world: a change tells that it left meanwhile.
  std::uint32_t worldEntries() const { return worldEntries_; }

  btCollisionObject* object() const { return object_.get(); }
  // Null for a mesh (or no shape).
  const btConvexShape* convexShape() const;
  // The world-space bounds last handed to the broadphase.
  void GetAabb(btVector3& min, btVector3& max) const;

  static CollisionBody* FromObject(const btCollisionObject* object) {
    return static_cast<CollisionBody*>(object->getUserPointer());
  }

 private:
  friend class CollisionWorld;

  void ReplaceShape(ShapeKind kind, std::unique_ptr<btCollisionShape> shape);
  void UpdateMembership();

  CollisionWorld& world_;
  void* owner_;
  std::uint32_t id_;
  std::unique_ptr<btCollisionObject> object_;
  std::unique_ptr<btCollisionShape> shape_;
  std::shared_ptr<const TriangleMesh> mesh_;
  ShapeKind kind_ = ShapeKind::None;
  btVector3 halfExtents_{0, 0, 0};
  btScalar radius_ = 0;
  btScalar halfHeight_ = 0;
  int axis_ = 1;
  btVector3 meshScale_{1, 1, 1};
  int layer_ = 0;
  bool trigger_ = false;
  bool enabled_ = true;
  bool inWorld_ = false;
  std::uint32_t worldEntries_ = 0;
  std::int64_t group_ = 0;
};

}  // namespace engine
