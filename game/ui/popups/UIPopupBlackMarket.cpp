/*
 * Remembers the pressed deal and marks it sold only on OK, so ShowConfirmation must come before
 * OnClickConfirmationOK.
 */
#include "game/ui/popups/UIPopupBlackMarket.h"

#include "game/foundation/SoundFxManager.h"

void UIPopupBlackMarket::Awake() { instance_ = this; }

void UIPopupBlackMarket::OnDestroy() {
  // A popup that is no longer the current one leaves the reference alone.
  if (instance_.get() == this) instance_ = nullptr;
}

void UIPopupBlackMarket::ShowConfirmation(UIButtonBlackMarket& btn) {
  clickedBtn = &btn;
  if (confirmationGO) confirmationGO->SetActive(true);
}

void UIPopupBlackMarket::HideConfirmation() {
  if (confirmationGO) confirmationGO->SetActive(false);
}

void UIPopupBlackMarket::OnClickConfirmationOK() {
  if (clickedBtn) clickedBtn->SetSold();
  HideConfirmation();
}
