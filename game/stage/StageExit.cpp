/*
 * Keeps the gate's blocker, colours and trigger in line with one open flag and passes the mech's
 * crossing on. StageManager calls TryToActivate for the gates in its window, and OnTriggerExit
 * answers by calling StageManager::OnNextStage, which moves the window on.
 */
#include "game/stage/StageExit.h"

#include <string>

#include "engine/core/Transform.h"
#include "game/actors/DropManager.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/foundation/SoundFxManager.h"
#include "game/stage/StageManager.h"

void StageExit::Awake() {
  if (!_collider) _collider = GetComponent<engine::Collider>();
}

void StageExit::SetStageNumber(int num) {
  const std::string label = num < 0 ? std::string() : std::to_string(num);
  for (const auto& text : stageText)
    if (text) text->set_text(label);
}

bool StageExit::TryToActivate(bool isCurrentExit, bool hasPickups) {
  const DropManager* drops = DropManager::Instance();
  // Without a DropManager, drops don't hold the gate shut.
  const bool clear = RunHooks::EnemiesAlive() == 0 && (!drops || !drops->HasDropsOut());
  open_ = isCurrentExit && clear && !hasPickups;
  if (blockExit) blockExit->SetActive(!open_);
  SetColor(open_);
  if (_collider) _collider->set_enabled(open_);
  return open_;
}

void StageExit::SetColor(bool isOpen) {
  const engine::Color color = isOpen ? openColor : closedColor;
  for (const auto& ray : laserRay)
    if (ray && ray->material()) ray->material()->SetColor("_TintColor", color);
  for (const auto& base : laserBase) {
    if (!base) continue;
    auto materials = base->materials();
    // Only the second material is tinted; a base with fewer keeps its look.
    if (materials.size() > 1 && materials[1]) materials[1]->SetColor("_Color", color);
  }
}

void StageExit::OnTriggerExit(engine::Collider& other) {
  // The mech's body, not its bullet trigger, so one passage advances once.
  if (other.isTrigger() || !other.GetComponentInParent<IPlayer>()) return;
  StageManager* flow = StageManager::Instance();
  const Stage* current = flow ? flow->ActiveStage() : nullptr;
  // Gates of neighbouring stages exist at the same time, so one that doesn't belong to the active
  // stage must not advance the run.
  if (!current || current->exit.get() != this) return;
  if (other.transform().position().z < transform().position().z) return;  // left backwards
  if (SoundFxManager* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::FinishedStage);
  flow->OnNextStage(false);
}
