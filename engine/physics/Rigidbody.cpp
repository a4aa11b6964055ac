/*
 * Registers each rigid body with the PhysicsSystem for exactly its own lifetime, so the raw
 * pointer held there does not dangle.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

Rigidbody::Rigidbody() { PhysicsSystem::Instance().Register(*this); }

Rigidbody::~Rigidbody() { PhysicsSystem::Instance().Unregister(*this); }

void Rigidbody::set_detectCollisions(bool value) {
  // An unchanged value skips the walk over all registered colliders.
  if (value == detectCollisions_) return;
  detectCollisions_ = value;
  PhysicsSystem::Instance().RigidbodyChanged(*this);
}

}  // namespace engine
