/*
 * Sets up the HC pack buttons on waking and plays the purchase sound for its own button.
 */
#include "game/ui/popups/UIPopupInsufficientHC.h"

#include "game/foundation/SoundFxManager.h"
#include "game/ui/menu/UIScreenStore.h"

void UIPopupInsufficientHC::Awake() { SetupHCButtons(hcButtons); }

void UIPopupInsufficientHC::OnClickBuyHC() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonBuy);
}
