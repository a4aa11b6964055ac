/*
 * Runs the stage-clear banner on two timed calls: one for the perfect banner, one for the hide.
 */
#include "game/ui/hud/UIStageClear.h"

#include "engine/core/GameObject.h"
#include "game/actors/Game.h"
#include "game/actors/RunHooks.h"
#include "game/foundation/SoundFxManager.h"
#include "game/ui/hud/UIPerfect.h"

void UIStageClear::Awake() {
  instance_ = this;
  RegisterMethod("OnTryShowPerfect", [this] { OnTryShowPerfect(); });
  RegisterMethod("Hide", [this] { Hide(); });
  RunHooks::stageClear = [] {
    if (UIStageClear* banner = Instance()) banner->Show();
  };
  RunHooks::hideStageBanners = [] {
    if (UIStageClear* banner = Instance()) banner->Hide();
    // The perfect banner has its own timer, so it must be hidden separately.
    if (UIPerfect* perfect = UIPerfect::Instance()) perfect->Hide();
  };
  Hide();
}

void UIStageClear::OnDestroy() {
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::stageClear = nullptr;
  RunHooks::hideStageBanners = nullptr;
}

void UIStageClear::Show() {
  gameObject().SetActive(false);
  gameObject().SetActive(true);
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::StageClear);
  Game* game = Game::Instance();
  // Hits are judged now, not when the delay ends; without a Game nothing is earned.
  showPerfect = game && game->hitsCount() == 0;
  CancelInvoke();
  Invoke("OnTryShowPerfect", perfectDelay);
  Invoke("Hide", duration);
}

void UIStageClear::Hide() {
  // This also cancels a perfect banner still to come, so `perfectDelay` has to be shorter than
  // `duration`.
  CancelInvoke();
  gameObject().SetActive(false);
}

void UIStageClear::OnTryShowPerfect() {
  if (!showPerfect) return;
  if (UIPerfect* perfect = UIPerfect::Instance()) perfect->Show();
}
