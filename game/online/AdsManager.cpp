/*
 * Starts the rewarded-video service once, passes show and skip requests on to it, and each frame
 * copies its playing state into the player window and countdown.
 */
#include "game/online/AdsManager.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void AdsManager::Awake() {
  if (!Wake()) return;
  services::RewardedVideos::Initialize(gameIdAndroid, testMode);
}

void AdsManager::Update() {
  const bool playing = services::RewardedVideos::playing();
  if (player && player->activeSelf() != playing) player->SetActive(playing);
  // Rounded up, so 4.2 seconds left shows 5 and 0 appears only once no time is left.
  if (playing && countdown)
    countdown->set_text(std::to_string(static_cast<int>(std::ceil(services::RewardedVideos::remainingSeconds()))));
}

bool AdsManager::IsReady() const { return services::RewardedVideos::IsReady(rewardedVideoPlacementId); }

void AdsManager::ShowRewardedAd(std::function<void(ShowResult)> callback) {
  if (!IsReady()) {
    engine::Debug::Log("Ad not ready, consider waiting a bit more... or going online");
    return;
  }
  services::RewardedVideos::Show(rewardedVideoPlacementId, std::move(callback));
}

void AdsManager::OnClickSkip() { services::RewardedVideos::Skip(); }
