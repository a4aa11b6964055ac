/*
 * Switches a store crate between two states: free after a rewarded ad, or priced with a countdown.
 * UpdateInfo picks the state from the crate's reset time, the backend clock and the ad's
 * readiness, and starts the repeating UpdateTimer only for the priced one. UpdateTimer returns to
 * UpdateInfo once the reset time has passed, so the button turns free without being reopened. Both
 * click handlers end in MyProfile::OpenCrate.
 */
#include "game/ui/menu/UIStoreCrateButton.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/data/AssetManager.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/AdsManager.h"
#include "game/online/MyProfile.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/menu/CrateLook.h"

namespace {

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

// InvokeRepeating finds the method by this string, so it must be registered before the first
// UpdateInfo and match the name used there.
void UIStoreCrateButton::Awake() { RegisterMethod("UpdateTimer", [this] { UpdateTimer(); }); }

std::int64_t UIStoreCrateButton::ResetTime() const {
  const auto& videos = PlayerProfile::rewaredVideoData;
  return crateType == "silver" ? videos.silverCrateResetTime : videos.goldenCrateResetTime;
}

void UIStoreCrateButton::UpdateInfo() {
  // Drops the previous countdown first; UpdateInfo runs again from UpdateTimer and would otherwise
  // stack a second repeating call.
  CancelInvoke();
  const CrateLook look = CrateLook::Of(crateType);
  if (itemIcon) itemIcon->set_sprite(SpriteLibrary::Get(look.crateSprite));
  if (itemNameText) itemNameText->set_text(look.name);
  const AdsManager* ads = AdsManager::Instance();
  // The reset time must be strictly in the past. When it is but no ad is ready, the priced state
  // stays and its timer keeps checking.
  if (ResetTime() < MyProfile::backendTimestamp() && ads && ads->IsReady()) {
    Show(nextAdTimer ? &nextAdTimer->gameObject() : nullptr, false);
    Show(buyButton.get(), false);
    Show(adButton.get(), true);
    Show(alert.get(), true);
    return;
  }
  if (look.keys <= 0) {
    // No price table: the crate cannot be bought with HC, and none is shown.
    if (itemPriceText) itemPriceText->set_text(look.prices.empty() ? "" : std::to_string(look.prices.front()));
    if (currencyIcon) currencyIcon->set_sprite(SpriteLibrary::Get(look.hcSprite));
    Show(alert.get(), false);
  } else {
    // Owned keys over the one key needed: three keys read "3/1".
    if (itemPriceText) itemPriceText->set_text(std::to_string(look.keys) + "/1");
    if (currencyIcon) currencyIcon->set_sprite(SpriteLibrary::Get(look.keySprite));
    Show(alert.get(), true);
  }
  Show(nextAdTimer ? &nextAdTimer->gameObject() : nullptr, true);
  Show(buyButton.get(), true);
  Show(adButton.get(), false);
  InvokeRepeating("UpdateTimer", 0.f, kTimerPeriod);
}

void UIStoreCrateButton::UpdateTimer() {
  const std::int64_t remaining = ResetTime() - MyProfile::backendTimestamp();
  if (remaining < 0) {
    UpdateInfo();
    return;
  }
  if (nextAdTimer)
    nextAdTimer->set_text(fmt::format("Get for free in {0}", Ferrovane::Utils::Utils::FormatTime(remaining, true)));
}

void UIStoreCrateButton::OnClickBuyButton() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonBuy);
  if (MyProfile* profile = MyProfile::Instance()) profile->OpenCrate(crateType, 0, false);
}

void UIStoreCrateButton::OnClickAdButton() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  // The callback holds a copy of the type, not this button, which may be gone when the ad ends.
  const std::string type = crateType;
  ads->ShowRewardedAd([type](AdsManager::ShowResult result) {
    if (result != AdsManager::ShowResult::Finished) return;
    if (MyProfile* profile = MyProfile::Instance()) profile->OpenCrate(type, 0, true);
  });
}
