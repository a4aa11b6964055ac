#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/QueryTriggerInteraction.h"

namespace engine {

class Behaviour;
class Collider;
class Rigidbody;

// The engine's one collision world and what drives it: the registry of enabled colliders and
// of rigid bodies, the physics settings, and the physics step of the frame (moving rigid
// bodies, syncing colliders, finding trigger contacts and sending the trigger messages).
// It joins the frame's physics phase the first time it is used.
class PhysicsSystem {
 public:
  static PhysicsSystem& Instance();

  CollisionWorld& world() { return world_; }

  Vector3 gravity{0.f, -9.81f, 0.f};
  bool queriesHitTriggers = true;
  bool autoSyncTransforms = false;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& rigidbody);
  void Unregister(Rigidbody& rigidbody);
  // A rigid body's detectCollisions changed: its colliders follow at once.
  void RigidbodyChanged(const Rigidbody& rigidbody);
  // Bumped whenever a rigid body comes or goes, so colliders look theirs up again.
  std::uint64_t rigidbodyEpoch() const { return rigidbodyEpoch_; }

  // One physics step of `deltaTime` seconds (the frame's step 3).
  void Step(float deltaTime);
  // Moves every enabled collider's body to where its transform is now.
  void SyncTransforms();
  // The filter for a query with this mask and trigger rule; syncs first when asked to.
  QueryFilter PrepareQuery(int layerMask, QueryTriggerInteraction triggers);

  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  PhysicsSystem();
  void Integrate(float deltaTime);
  void Dispatch(const std::vector<ContactEvent>& events);
  struct Delivery;
  void Deliver(const Delivery& d, bool toA);
  void ResetSettings();

  // A message for the pair, with the world entries each side had when the step found it.
  struct Delivery {
    Ref<Collider> a;
    Ref<Collider> b;
    ContactPhase phase;
    std::uint32_t entriesA = 0;
    std::uint32_t entriesB = 0;
    bool Live() const;
  };

  CollisionWorld world_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> rigidbodies_;
  std::vector<Delivery> snapshot_;
  std::vector<Ref<Behaviour>> receivers_;
  std::uint64_t rigidbodyEpoch_ = 1;
};

}  // namespace engine
