#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "game/online/AdsManager.h"
#include "game/ui/popups/UIPopup.h"

// Refills energy for HC ("buyEnergy") or for a rewarded video, while the day allows videos.
class UIPopupBuyEnergy : public UIPopup {
 public:
  engine::Ref<engine::Text> refillAmountHC;
  engine::Ref<engine::Text> refillAmountAd;
  engine::Ref<engine::Text> remainingAdsToday;
  engine::Ref<engine::Text> costRefillInHC;
  engine::Ref<engine::GameObject> refillWithAdGO;

  void OnEnable() override;
  void OnClickBuy();
  void OnClickVideo();
  // The video's outcome: only a finished video is rewarded; the popup closes in every case.
  void OnRewardCallback(AdsManager::ShowResult result);

 private:
  engine::Task<void> BuyEnergy();
};
