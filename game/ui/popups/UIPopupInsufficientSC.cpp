/*
 * Quotes the HC price of a missing SC amount and, on a click, converts HC for it and reruns the
 * blocked action. Setup has to follow enabling, since enabling overwrites the price label.
 */
#include "game/ui/popups/UIPopupInsufficientSC.h"

#include "engine/core/GameObject.h"
#include "game/data/Catalog.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/MyProfile.h"

void UIPopupInsufficientSC::OnEnable() {
  if (hcPrice) hcPrice->set_text("x92");
}

void UIPopupInsufficientSC::Setup(int missing, std::function<void()> retry) {
  missingAmount = missing;
  callback = std::move(retry);
  const Catalog* catalog = Catalog::Instance();
  // Without a catalog or a conversion the label keeps its earlier text.
  const std::optional<int> price = catalog ? catalog->ConvertSCtoHC(missingAmount) : std::nullopt;
  if (hcPrice && price) hcPrice->set_text("x" + Ferrovane::Utils::Utils::GetFormattedNumber(*price));
}

void UIPopupInsufficientSC::OnClickBuySC() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonBuy);
  BuySC().Forget();
}

engine::Task<void> UIPopupInsufficientSC::BuySC() {
  MyProfile* profile = MyProfile::Instance();
  const bool bought = profile && co_await profile->ConvertHCtoSC(missingAmount, false);
  // The retry runs before the popup is hidden; a failed conversion skips it but still hides the
  // popup.
  if (bought && callback) callback();
  gameObject().SetActive(false);
}
