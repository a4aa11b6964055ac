#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionBody.h"

namespace engine {

class Rigidbody;

// Base of the colliders. A collider takes part in queries and trigger contacts while it is
// enabled and its object is active in the hierarchy (and its rigid body, if any, detects
// collisions); its layer is its object's. Shape and flag changes apply at once; movements of
// the transform are picked up by the physics step (or Physics::SyncTransforms).
// Colliders of the same object, or of the same rigid body, never touch each other.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool value);
  // The Rigidbody on this object or its nearest ancestor that has one.
  Rigidbody* attachedRigidbody() const;
  // World bounds as of the last sync; centred on the object with no size while not in the world.
  Bounds bounds() const;
  // Whether it is in the collision world right now (what queries and contacts see).
  bool inWorld() const { return body_.inWorld(); }

  static Collider* FromBody(const CollisionBody& body) {
    return static_cast<Collider*>(body.owner());
  }

 protected:
  Collider();

  void OnEnable() override;
  void OnDisable() override;

  // The shape's centre in the object's space.
  virtual Vector3 shapeCenter() const = 0;
  // Gives the body its shape at world size for the transform's lossy scale.
  virtual void ShapeBody(CollisionBody& body, Vector3 lossyScale) const = 0;
  // Size properties call this so that the change applies at once.
  void ShapeChanged();

 private:
  friend class PhysicsSystem;

  // Brings the body up to date with the transform, the object's layer and the rigid body;
  // `reshape` rebuilds the shape even when the scale has not changed.
  void Sync(bool reshape = false);
  void Place(Vector3 centre, Quaternion rotation, Vector3 scale, bool reshape);

  CollisionBody body_;
  bool isTrigger_ = false;
  bool registered_ = false;
  std::size_t registryIndex_ = 0;
  bool placed_ = false;
  Vector3 lastCentre_;
  Quaternion lastRotation_;
  Vector3 lastScale_;
  Ref<Rigidbody> rigidbody_;
  std::uint64_t rigidbodyEpoch_ = 0;
  std::size_t ancestryKey_ = 0;
};

}  // namespace engine
