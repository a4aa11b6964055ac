/*
 * Ties the run's pause to the popup being active: enabling takes the hold, disabling releases it
 * and shows the HUD elements again, whichever way the popup was hidden.
 */
#include "game/ui/popups/UIPopupPause.h"

#include "engine/core/GameObject.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/TimeScale.h"
#include "game/ui/hud/UIHUD.h"
#include "game/ui/popups/UIPopupManagerGame.h"

namespace {

void ClickSound() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
}

}  // namespace

void UIPopupPause::OnEnable() { TimeScale::Pause(kHold); }

// Only this popup's hold goes: an ability choice still open keeps the run paused.
void UIPopupPause::OnDisable() {
  if (UIHUD* hud = UIHUD::Instance()) hud->ShowHUDElements(true);
  TimeScale::Resume(kHold);
}

void UIPopupPause::OnClickResume() {
  ClickSound();
  // Deactivating triggers OnDisable, which does the actual resuming.
  gameObject().SetActive(false);
}

void UIPopupPause::OnClickBackToMenu() {
  ClickSound();
  // This popup is not hidden here, so its pause hold remains during the question.
  if (UIPopupManagerGame* popups = UIPopupManagerGame::Instance()) popups->ShowPopup(PopupType::BackToMenu);
}
