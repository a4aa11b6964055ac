/*
 * Forwards trigger contacts from a child object to the DynamicObstacle found above it. The owner
 * is looked up anew at each contact, and a contact without an owner is dropped.
 */
#include "game/stage/HazardTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/stage/DynamicObstacle.h"

namespace {
DynamicObstacle* Owner(const engine::Behaviour& relay) {
  // The search starts one level up, and a relay without a parent has no owner.
  engine::Transform* parent = relay.transform().parent();
  return parent ? parent->gameObject().GetComponentInParent<DynamicObstacle>(true) : nullptr;
}
}  // namespace

void HazardTrigger::OnTriggerEnter(engine::Collider& other) {
  if (DynamicObstacle* owner = Owner(*this)) owner->OnTriggerEnter(other);
}

void HazardTrigger::OnTriggerExit(engine::Collider& other) {
  if (DynamicObstacle* owner = Owner(*this)) owner->OnTriggerExit(other);
}
