/*
 * Runs the physics step: rigid bodies move first, colliders then follow their transforms, and the
 * contacts found at those new places are sent to the behaviours on both sides. Colliders and rigid
 * bodies are held as raw pointers, so each must unregister before it goes away. Callbacks can
 * change the world while messages are being sent, so Dispatch copies the events first and Deliver
 * checks again before each call that the pair still stands.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsSystem& PhysicsSystem::Instance() {
  // Never destroyed: colliders may outlive static destruction at exit.
  static PhysicsSystem* instance = new PhysicsSystem;
  return *instance;
}

PhysicsSystem::PhysicsSystem() {
  // Capturing this is sound because the instance is never deleted, so both hooks can run until the
  // process ends.
  Engine::AddSystem(FramePhase::Physics, [this] { Step(Time::deltaTime); });
  Engine::AddResetHook([this] { ResetSettings(); });
}

// Repeats the defaults of the member initialisers in the header, so the two must change together.
// Registered colliders and rigid bodies stay.
void PhysicsSystem::ResetSettings() {
  gravity = Vector3(0.f, -9.81f, 0.f);
  queriesHitTriggers = true;
  autoSyncTransforms = false;
  world_.layers().Reset();
  LayerMask::ResetNames();
}

void PhysicsSystem::Register(Collider& collider) {
  if (collider.registered_) return;
  collider.registered_ = true;
  collider.registryIndex_ = colliders_.size();
  colliders_.push_back(&collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
  if (!collider.registered_) return;
  Collider* last = colliders_.back();
  // The last collider moves into the freed slot and takes over its index, so removal costs the
  // same at any size but does not keep the order. If the collider is itself the last, it is
  // written onto itself and then popped.
  colliders_[collider.registryIndex_] = last;
  last->registryIndex_ = collider.registryIndex_;
  colliders_.pop_back();
  collider.registered_ = false;
}

void PhysicsSystem::Register(Rigidbody& rigidbody) {
  rigidbodies_.push_back(&rigidbody);
  // The new epoch tells colliders that the rigid body they looked up earlier may no longer be the
  // right one.
  ++rigidbodyEpoch_;
}

void PhysicsSystem::Unregister(Rigidbody& rigidbody) {
  std::erase(rigidbodies_, &rigidbody);
  ++rigidbodyEpoch_;
}

void PhysicsSystem::RigidbodyChanged(const Rigidbody& rigidbody) {
  for (Collider* collider : colliders_) {
    if (collider->rigidbody_.get() == &rigidbody) collider->Sync();
  }
}

void PhysicsSystem::Step(float deltaTime) {
  // The order matters: syncing before integrating would test contacts at the places the bodies had
  // before this step's move.
  Integrate(deltaTime);
  SyncTransforms();
  Dispatch(world_.StepContacts());
}

void PhysicsSystem::Integrate(float deltaTime) {
  for (Rigidbody* body : rigidbodies_) {
    if (body->destroyed() || body->isKinematic() || !body->gameObject().activeInHierarchy()) continue;
    // Velocity changes before position, so the move already uses the new speed: from rest with
    // gravity -9.81 and a step of 0.02 s, velocity becomes -0.1962 and the body drops 0.003924
    // units.
    if (body->useGravity()) body->set_velocity(body->velocity() + gravity * deltaTime);
    Transform& t = body->transform();
    t.set_position(t.position() + body->velocity() * deltaTime);
  }
}

void PhysicsSystem::SyncTransforms() {
  for (Collider* collider : colliders_) collider->Sync();
}

QueryFilter PhysicsSystem::PrepareQuery(int layerMask, QueryTriggerInteraction triggers) {
  if (autoSyncTransforms) SyncTransforms();
  QueryFilter filter;
  // The cast keeps the bits: ~4, which is -5 as an int, becomes 0xFFFFFFFB, every layer but 2.
  filter.layerMask = static_cast<std::uint32_t>(layerMask);
  // Collide and Ignore override the global setting; only UseGlobal reads it.
  filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return filter;
}

void PhysicsSystem::Dispatch(const std::vector<ContactEvent>& events) {
  // Callbacks may move, disable or destroy colliders: work from a copy held by handles.
  snapshot_.clear();
  for (const ContactEvent& e : events) {
    snapshot_.push_back({Collider::FromBody(*e.a), Collider::FromBody(*e.b), e.phase, e.a->worldEntries(),
                         e.b->worldEntries()});
  }
  for (const Delivery& d : snapshot_) {
    // The body with the lower id hears first. If its callbacks take either collider out of the
    // world, the second call sends nothing.
    Deliver(d, true);
    Deliver(d, false);
  }
}

// A pair stops receiving as soon as either side leaves the world (disabled, deactivated or
// destroyed by an earlier callback), for the rest of the step even when it comes straight back.
bool PhysicsSystem::Delivery::Live() const {
  // Being in the world is not enough: a collider switched off and on again is back in it, but its
  // entry count no longer matches the one noted in Dispatch.
  return a && b && a->inWorld() && b->inWorld() && a->body_.worldEntries() == entriesA &&
         b->body_.worldEntries() == entriesB;
}

void PhysicsSystem::Deliver(const Delivery& d, bool toA) {
  if (!d.Live()) return;
  Collider& self = toA ? *d.a : *d.b;
  const Ref<Collider>& otherRef = toA ? d.b : d.a;
  // Callbacks cannot start another dispatch, so one scratch list serves every delivery.
  std::vector<Ref<Behaviour>>& receivers = receivers_;
  receivers.clear();
  const unsigned callback = d.phase == ContactPhase::Enter  ? kTriggerEnterCallback
                            : d.phase == ContactPhase::Stay ? kTriggerStayCallback
                                                            : kTriggerExitCallback;
  // The receivers are gathered before any callback runs, since a callback may add or destroy
  // components. Colliders are behaviours too and are left out.
  for (Behaviour* b : self.GetComponents<Behaviour>()) {
    if (Lifecycle::Overrides(*b, callback) && !dynamic_cast<Collider*>(b)) receivers.emplace_back(b);
  }
  for (const Ref<Behaviour>& receiver : receivers) {
    // Tested again for each receiver because the one before it may have disabled or destroyed
    // either side.
    if (!d.Live()) return;
    // This behaviour may have been destroyed by an earlier receiver while the pair itself is still
    // live.
    if (!receiver) continue;
    Behaviour& b = *receiver;
    switch (d.phase) {
      case ContactPhase::Enter:
        Lifecycle::Call(b, "OnTriggerEnter", [&] { b.OnTriggerEnter(*otherRef); });
        break;
      case ContactPhase::Stay:
        Lifecycle::Call(b, "OnTriggerStay", [&] { b.OnTriggerStay(*otherRef); });
        break;
      case ContactPhase::Exit:
        Lifecycle::Call(b, "OnTriggerExit", [&] { b.OnTriggerExit(*otherRef); });
        break;
    }
  }
}

}  // namespace engine
