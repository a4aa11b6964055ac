#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "services/RewardedVideos.h"

// The rewarded-video placement: initialises the ads service when it is created and shows an ad
// with its outcome handed to the caller, who decides the reward. Its player window (the countdown
// and the Skip button) is shown while an ad plays.
class AdsManager : public engine::Behaviour {
 public:
  using ShowResult = services::RewardedVideos::ShowResult;

  static AdsManager* Instance() { return instance_.get(); }

  std::string gameIdAndroid = "vantorra-local";
  std::string gameIdiOS;
  bool testMode = true;
  std::string rewardedVideoPlacementId = "rewardedVideo";

  engine::Ref<engine::GameObject> player;  // the player window
  engine::Ref<engine::Text> countdown;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool IsReady() const;
  // Not ready: a log line, and `callback` is never called.
  void ShowRewardedAd(std::function<void(ShowResult)> callback);
  void OnClickSkip();

 private:
  static inline engine::Ref<AdsManager> instance_;
};
