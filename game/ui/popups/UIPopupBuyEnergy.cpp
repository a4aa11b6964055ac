/*
 * Offers an energy refill for HC or for a video and writes the labels anew at each opening. The HC
 * path checks the balance, sends the script call behind the touch-blocking overlay and copies the
 * reply into PlayerProfile before the top bar refreshes. The video path waits for the ad's
 * callback and leaves the reward to MyProfile.
 */
#include "game/ui/popups/UIPopupBuyEnergy.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/BackendUtils.h"
#include "game/online/MyProfile.h"
#include "game/online/json/ScriptReplies.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

void PlaySfx(Sfx sfx) {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(sfx);
}

}  // namespace

void UIPopupBuyEnergy::OnEnable() {
  const int videos = PlayerProfile::rewaredVideoData.GetRemainingCount("energy");
  if (refillAmountHC) refillAmountHC->set_text("x" + std::to_string(TitleData::energyData.refillAmount));
  if (refillAmountAd) refillAmountAd->set_text("x" + std::to_string(TitleData::rewardedVideoData.energyAmount));
  if (remainingAdsToday) {
    std::string text = fmt::format("Remaining today: {0}", videos);
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    remainingAdsToday->set_text(text);
  }
  if (costRefillInHC) costRefillInHC->set_text("x" + std::to_string(TitleData::energyData.refillCost));
  if (refillWithAdGO) refillWithAdGO->SetActive(videos > 0);
}

void UIPopupBuyEnergy::OnClickBuy() {
  PlaySfx(Sfx::UIButtonBuy);
  // A balance equal to the cost is enough. When it is short, this popup stays open under the other
  // one.
  if (PlayerProfile::hc < TitleData::energyData.refillCost) {
    if (UIPopupManagerMain* popups = UIPopupManagerMain::Instance()) popups->ShowPopup(PopupType::InsufficientHC);
    return;
  }
  BuyEnergy().Forget();
}

engine::Task<void> UIPopupBuyEnergy::BuyEnergy() {
  if (UINetworkWait* wait = UINetworkWait::Instance()) wait->Toggle(true);
  try {
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::BuyEnergyResponse>("buyEnergy");
    if (reply.success) {
      // The balance is taken from the reply, not computed here, and must be stored before the bar
      // refreshes.
      PlayerProfile::hc = reply.virtualCurrency.HC;
      PlayerProfile::energyData.Update(reply.energyData);
      if (UITopBar* bar = UITopBar::Instance()) {
        bar->OnRefreshButton(TopBarButtonType::Energy, true);
        bar->OnRefreshButton(TopBarButtonType::HC, true);
      }
    }
  } catch (const engine::OperationCanceledException&) {
    // Handled apart from other exceptions, so a cancellation is passed on and not logged as a
    // failed refill.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("UIPopupBuyEnergy: the refill failed: ") + e.what());
  }
  // IsShown is asked first, so no overlay is made just to be hidden.
  if (UINetworkWait::IsShown()) UINetworkWait::Instance()->Toggle(false);
  gameObject().SetActive(false);
}

void UIPopupBuyEnergy::OnClickVideo() {
  PlaySfx(Sfx::UIButtonGeneric);
  // Counted again at the click, since OnEnable decided the button's visibility only at opening.
  if (PlayerProfile::rewaredVideoData.GetRemainingCount("energy") <= 0) {
    engine::Debug::Log("no more ads for today, wait until tomorrow");
    return;
  }
  if (AdsManager* ads = AdsManager::Instance()) {
    // The ad outlasts this call, so the callback holds a Ref and checks it before using the popup.
    engine::Ref<UIPopupBuyEnergy> self(this);
    ads->ShowRewardedAd([self](AdsManager::ShowResult result) {
      if (self) self->OnRewardCallback(result);
    });
  }
}

void UIPopupBuyEnergy::OnRewardCallback(AdsManager::ShowResult result) {
  if (result == AdsManager::ShowResult::Finished) {
    if (MyProfile* profile = MyProfile::Instance()) profile->OnRewardedVideo("energy");
  }
  gameObject().SetActive(false);
}
