/*
 * Routes the run's life bar hooks to the right bar and handles the pause button. Each hook looks
 * up the live instance when called and does nothing if the bar it needs is absent. Hit points of
 * an enemy go to the boss bar or to a pooled bar, depending on which one is bound to it.
 */
#include "game/ui/hud/UIHUD.h"

#include "engine/core/GameObject.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/Enemy.h"
#include "game/actors/enemies/Splitter.h"
#include "game/foundation/SoundFxManager.h"
#include "game/ui/hud/UILifeBar.h"
#include "game/ui/hud/UILifeBarPool.h"
#include "game/ui/popups/UIPopupManagerGame.h"

void UIHUD::Awake() {
  instance_ = this;
  RunHooks::playerLifebar = [](IPlayer* player) {
    UIHUD* hud = Instance();
    if (hud && hud->playerLifebar && player) hud->playerLifebar->RegisterPlayer(*player);
  };
  RunHooks::playerLifebarHp = [](int hp) {
    UIHUD* hud = Instance();
    if (hud && hud->playerLifebar) hud->playerLifebar->set_hp(static_cast<float>(hp));
  };
  // Splitter is tried first, so a splitting boss gets the summed bar. Null, or an enemy of neither
  // type, unbinds and hides the boss bar.
  RunHooks::bossLifebar = [](IEnemy* enemy) {
    UIHUD* hud = Instance();
    if (!hud || !hud->bossLifebar) return;
    if (auto* splitter = dynamic_cast<Splitter*>(enemy)) hud->bossLifebar->RegisterEnemy(*splitter);
    else if (auto* boss = dynamic_cast<Enemy*>(enemy)) hud->bossLifebar->RegisterEnemy(*boss);
    else hud->bossLifebar->DeregisterEnemy();
  };
  RunHooks::bossLifebarSum = [](int hp, int max) {
    UIHUD* hud = Instance();
    if (hud && hud->bossLifebar) hud->bossLifebar->ShowSum(hp, max);
  };
  // An enemy's hit points: the boss bar when it shows that enemy, else its bar of the pool.
  RunHooks::lifebarHp = [](IEnemy* enemy, int hp) {
    UIHUD* hud = Instance();
    // During a splitting boss's fight the boss bar is bound to no enemy, so Shows is false and one
    // piece's hit points cannot overwrite the sum.
    UILifeBar* bar = hud && hud->bossLifebar && hud->bossLifebar->Shows(enemy) ? hud->bossLifebar.get() : nullptr;
    if (UILifeBarPool* pool = UILifeBarPool::Instance(); !bar && pool) bar = pool->Find(enemy);
    if (bar) bar->set_hp(static_cast<float>(hp));
  };
}

void UIHUD::OnDestroy() {
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::playerLifebar = nullptr;
  RunHooks::playerLifebarHp = nullptr;
  RunHooks::bossLifebar = nullptr;
  RunHooks::bossLifebarSum = nullptr;
  RunHooks::lifebarHp = nullptr;
}

void UIHUD::ShowHUDElements(bool show) {
  if (dpad) dpad->gameObject().SetActive(show);
  if (pauseButton) pauseButton->gameObject().SetActive(show);
}

void UIHUD::OnClickPause() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
  // The controls stay hidden when this method returns; ShowHUDElements(true) brings them back.
  ShowHUDElements(false);
  if (UIPopupManagerGame* popups = UIPopupManagerGame::Instance()) popups->ShowPopup(PopupType::Paused);
}
