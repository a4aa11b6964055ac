/*
 * Shows a boss card while the game is paused. Show, reached through a RunHooks callback, restarts
 * the object, takes the pause and fills in the boss; enabling starts the Play routine, which hides
 * the card after its duration. The pause is released on each way out.
 */
#include "game/ui/hud/UIBossIntro.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Enemy.h"
#include "game/foundation/TimeScale.h"
#include "game/ui/kit/SpriteLibrary.h"

void UIBossIntro::Awake() {
  instance_ = this;
  RunHooks::bossIntro = [] {
    if (UIBossIntro* card = Instance()) card->Show();
  };
  Hide();
}

void UIBossIntro::OnDestroy() {
  TimeScale::Resume(kHold);
  // Only the registered card clears the hook, so destroying an older one leaves its successor
  // working.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::bossIntro = nullptr;
}

void UIBossIntro::Show() {
  // Switching off and on makes OnEnable run even if the card is already showing, which restarts
  // its countdown.
  gameObject().SetActive(false);
  gameObject().SetActive(true);
  TimeScale::Pause(kHold);  // after the restart, whose disable drops the hold
  EnemiesManager* enemies = EnemiesManager::Instance();
  if (!enemies) return;
  for (const auto& enemy : enemies->alive) {
    if (!enemy) continue;
    const EnemyData& data = enemy->enemyData();
    if (boss) boss->set_sprite(SpriteLibrary::Get(data.avatar));
    if (bossName) bossName->set_text(fmt::format("BOSS FIGHT\n<size=60>{0}</size>", data.bossName));
    // Only the first living enemy in the list is used.
    return;
  }
}

void UIBossIntro::Hide() {
  TimeScale::Resume(kHold);
  gameObject().SetActive(false);
}

void UIBossIntro::OnEnable() { StartRoutine("Play", Play()); }

// However the card goes (hidden, its scene unloaded), the run does not stay paused.
void UIBossIntro::OnDisable() { TimeScale::Resume(kHold); }

engine::Routine UIBossIntro::Play() {
  // Real time is needed because the card itself holds the game paused.
  co_await engine::WaitForSecondsRealtime{duration};
  Hide();
}
