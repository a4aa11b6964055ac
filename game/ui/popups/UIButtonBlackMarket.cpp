/*
 * Switches a deal button between its unsold and sold looks and passes clicks to the market popup.
 * A click sells nothing by itself: it asks for confirmation and hands over this button.
 */
#include "game/ui/popups/UIButtonBlackMarket.h"

#include "game/foundation/SoundFxManager.h"
#include "game/ui/popups/UIPopupBlackMarket.h"

namespace {

void Show(const engine::Ref<engine::Text>& text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

}  // namespace

// Runs on every enable, so it also undoes the look set by SetSold.
void UIButtonBlackMarket::SetupDeal() {
  if (textDealName) textDealName->set_text("placeholder");
  if (textDealCost) textDealCost->set_text("x999");
  if (textDealQty) textDealQty->set_text("x9");
  Show(textDealCost, true);
  Show(textSold, false);
  if (soldTickGO) soldTickGO->SetActive(false);
}

void UIButtonBlackMarket::SetSold() {
  Show(textDealCost, false);
  Show(textSold, true);
  if (soldTickGO) soldTickGO->SetActive(true);
}

void UIButtonBlackMarket::OnClickBuyDeal() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonBuy);
  UIPopupBlackMarket* market = popup ? popup.get() : UIPopupBlackMarket::Instance();
  if (market) market->ShowConfirmation(*this);
}
