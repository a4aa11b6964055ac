/*
 * Fills and handles the two kinds of currency pack button. Setup must run before a click, because
 * it stores the pack that the click handlers read: the HC button buys by the pack's id through
 * Purchaser, the SC button converts HC by the pack's amount.
 */
#include "game/ui/menu/UIStorePackButton.h"

#include <fmt/format.h>

#include "game/foundation/SoundFxManager.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/MyProfile.h"
#include "game/online/Purchaser.h"

namespace {

using Ferrovane::Utils::Utils;

void PlayBuy() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonBuy);
}

}  // namespace

void UIStoreHCButton::Setup(const Catalog::CurrencyPack& pack) {
  packData = pack;
  if (itemAmountText) itemAmountText->set_text(Utils::GetFormattedNumber(pack.amount));
  const Purchaser* purchaser = Purchaser::Instance();
  const std::optional<std::string> price = purchaser ? purchaser->GetItemLocalizedPrice(pack.id) : std::nullopt;
  // Without a localized price the catalog price is shown in hundredths: 499 becomes 4.99 before
  // formatting.
  if (itemPriceText) itemPriceText->set_text(price ? *price : Utils::GetFormattedNumber(pack.price * 0.01));
}

void UIStoreHCButton::OnClickBuyButton() {
  PlayBuy();
  if (Purchaser* purchaser = Purchaser::Instance()) purchaser->BuyProductID(packData.id);
}

void UIStoreSCButton::Setup(const Catalog::CurrencyPack& pack, int timeAmount) {
  packData = pack;
  if (itemAmountText) itemAmountText->set_text(Utils::GetFormattedNumber(pack.amount));
  if (itemPriceText) itemPriceText->set_text(Utils::GetFormattedNumber(pack.price));
  if (itemNameText) itemNameText->set_text(fmt::format("{0}h Reward", timeAmount));
}

void UIStoreSCButton::OnClickBuyButton() {
  PlayBuy();
  // The result is not awaited, so the handler returns before the conversion need be complete.
  if (MyProfile* profile = MyProfile::Instance()) profile->ConvertHCtoSC(packData.amount, true).Forget();
}
