/*
 * Grants an ability when a player touches the pickup. SetupAbility must run first to resolve the
 * colour through AbilitiesManager; the trigger then adds that ability and hides the stage's
 * pickups.
 */
#include "game/actors/AbilityPickup.h"

#include "engine/core/Debug.h"
#include "game/actors/AbilitiesManager.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/stage/StageManager.h"
#include "game/ui/kit/SpriteLibrary.h"

void AbilityPickup::SetupAbility(engine::Color32 col) {
  AbilitiesManager* manager = AbilitiesManager::Instance();
  ability = manager ? manager->GetAbility(col) : nullptr;
  if (!ability) engine::Debug::LogError("AbilityPickup: no ability for " + name() + "; it grants nothing");
  if (icon) icon->set_sprite(ability ? SpriteLibrary::Get(ability->icon) : nullptr);
}

// Undoes the switch-off in OnTriggerEnter, so a pickup that is enabled again can be taken again.
void AbilityPickup::OnEnable() {
  if (_collider) _collider->set_enabled(true);
}

void AbilityPickup::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetComponentInParent<IPlayer>() || !ability) return;
  if (AbilitiesManager* manager = AbilitiesManager::Instance()) manager->AddAbility(ability);
  if (RunHooks::abilityFeedback) RunHooks::abilityFeedback(*ability);
  // Keeps a further contact from granting the ability twice.
  if (_collider) _collider->set_enabled(false);
  StageManager* flow = StageManager::Instance();
  if (Stage* stage = flow ? flow->ActiveStage() : nullptr) stage->HideAllPickups();
}
