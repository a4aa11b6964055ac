#pragma once

#include <functional>
#include <string>

#include "game/foundation/EssentialSingleton.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "services/RewardedVideos.h"

// The rewarded-video placement: initialises the ads service when it is created and shows an ad
// with its outcome handed to the caller, who decides the reward. Its player window (the countdown
// and the Skip button) is shown while an ad plays. A persistent service of the start scene.
class AdsManager : public EssentialSingleton<AdsManager> {
 public:
  using ShowResult = services::RewardedVideos::ShowResult;

  std::string gameIdAndroid = "vantorra-local";
  std::string gameIdiOS;
  bool testMode = true;
  std::string rewardedVideoPlacementId = "rewardedVideo";

  engine::Ref<engine::GameObject> player;  // the player window
  engine::Ref<engine::Text> countdown;

  void Awake() override;
  void Update() override;

  bool IsReady() const;
  // Not ready: a log line, and `callback` is never called.
  void ShowRewardedAd(std::function<void(ShowResult)> callback);
  void OnClickSkip();

 protected:
  void DestroyBehaviour() override {}
};
