/*
 * Shows a closed crate, then its item, then the offer to open another. Init resets the view and
 * counts a paid opening; SetItem works out the next offer and starts Animate, which plays the
 * crate's scaling and reveals the item. The three share crateType, openCount and canOpenAgain_, so
 * Init must run before SetItem.
 */
#include "game/ui/popups/UIPopupCrateReward.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "game/data/AssetManager.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/utils/SimpleScale.h"
#include "game/online/MyProfile.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/menu/CrateLook.h"

namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

void UIPopupCrateReward::Init(const std::string& type, bool usingkey) {
  crateType = type;
  if (bgButton) bgButton->set_enabled(false);
  if (buyButton) buyButton->SetActive(false);
  if (itemInfo) itemInfo->gameObject().SetActive(false);
  if (crateImage) {
    crateImage->set_sprite(SpriteLibrary::Get(CrateLook::Of(crateType).crateSprite));
    crateImage->gameObject().SetActive(true);
  }
  if (itemName) itemName->set_text("");
  // OnEnable zeroes the count, so the popup must be active before Init or this step is lost.
  // Openings by key do not raise the price.
  if (!usingkey) ++openCount;
}

void UIPopupCrateReward::SetItem(const PlayerProfile::PlayerItem& playerItem) {
  // Comes before the animation, which reads canOpenAgain_ at its end.
  UpdateBuyButton();
  if (gameObject().activeInHierarchy()) StartRoutine(Animate(playerItem));
}

void UIPopupCrateReward::UpdateBuyButton() {
  const CrateLook look = CrateLook::Of(crateType);
  engine::Transform* oldParent = cratePriceOld ? cratePriceOld->transform().parent() : nullptr;
  engine::GameObject* oldGroup = oldParent ? &oldParent->gameObject() : nullptr;
  canOpenAgain_ = look.keys > 0 || !look.prices.empty();
  // A held key takes precedence over any HC price, and no old price is shown beside it.
  if (look.keys > 0) {
    if (cratePrice) cratePrice->set_text(std::to_string(look.keys) + "/1");
    if (currencyIcon) currencyIcon->set_sprite(SpriteLibrary::Get(look.keySprite));
    if (oldGroup) oldGroup->SetActive(false);
    return;
  }
  if (look.prices.empty()) {  // no HC price: no opening by HC
    if (cratePrice) cratePrice->set_text("");
    if (oldGroup) oldGroup->SetActive(false);
    return;
  }
  // With prices 100, 150, 200, the first paid opening leaves the count at 1 and shows 150 with 100
  // as the old price. A third gives 3, clamped to 2, and shows 200 with 150. The clamped count is
  // also what OnClickBuy passes on.
  openCount = std::clamp(openCount, 0, static_cast<int>(look.prices.size()) - 1);
  if (cratePrice) cratePrice->set_text(std::to_string(look.prices[static_cast<std::size_t>(openCount)]));
  if (currencyIcon) currencyIcon->set_sprite(SpriteLibrary::Get(look.hcSprite));
  if (oldGroup) oldGroup->SetActive(openCount > 0);
  if (openCount > 0 && cratePriceOld)
    cratePriceOld->set_text(std::to_string(look.prices[static_cast<std::size_t>(openCount - 1)]));
}

// The item is taken by value because the routine runs on after SetItem's reference may have ended.
engine::Routine UIPopupCrateReward::Animate(PlayerProfile::PlayerItem playerItem) {
  auto* tween = crateImage ? crateImage->GetComponent<Ferrovane::Utils::SimpleScale>() : nullptr;
  if (tween) {
    tween->set_enabled(true);
    // The wait follows the tween's own time; without a tween the item shows at once.
    co_await engine::WaitForSecondsRealtime{tween->time};
    tween->set_enabled(false);
  }
  if (crateImage) crateImage->gameObject().SetActive(false);
  if (itemInfo) itemInfo->Setup(playerItem, false);
  if (itemName) {
    const AssetManager* assets = AssetManager::Instance();
    itemName->set_text(Upper(assets ? assets->GetItemAsset(playerItem.id)->itemName : playerItem.id));
  }
  // Enabled only now, so a tap cannot close the popup before the item is seen.
  if (bgButton) bgButton->set_enabled(true);
  if (buyButton) buyButton->SetActive(canOpenAgain_);
}

void UIPopupCrateReward::OnClickBuy() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
  if (MyProfile* profile = MyProfile::Instance()) profile->OpenCrate(crateType, openCount, false);
}
