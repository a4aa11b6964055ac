/*
 * Simulates an ad service with delayed tasks on one set of static state. Load makes an ad ready,
 * Show uses it up, and End reports the result and starts the next Load. Tasks carry the generation
 * they started in and do nothing once a reset has changed it.
 */
#include "services/RewardedVideos.h"

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"

namespace services {

void RewardedVideos::Initialize(const std::string& gameId, bool testMode) {
  if (initialized_) return;
  initialized_ = true;
  engine::Debug::Log("RewardedVideos: initialised for " + gameId + (testMode ? " (test mode)" : ""));
  Load(generation_).Forget();
}

engine::Task<void> RewardedVideos::Load(int generation) {
  co_await engine::Delay(kLoadMilliseconds);
  if (generation == generation_) ready_ = true;
}

// The placement is ignored: all placements share one ad.
bool RewardedVideos::IsReady(const std::string&) { return initialized_ && ready_ && !playing_; }

void RewardedVideos::Show(const std::string& placementId, std::function<void(ShowResult)> callback) {
  if (!IsReady(placementId)) return;
  ready_ = false;
  callback_ = std::move(callback);
  if (!scripted_.empty()) {
    const ShowResult result = scripted_.front();
    scripted_.pop_front();
    playing_ = true;
    // Posted so that the callback runs after Show has returned, as with a real video.
    engine::MainThreadQueue::Post([result, generation = generation_] {
      if (generation == generation_) End(result);
    });
    return;
  }
  playing_ = true;
  // A skip leaves the flag set, so it must be cleared or the next video would end at once.
  skipRequested_ = false;
  remaining_ = kVideoSeconds;
  Play(generation_).Forget();
}

engine::Task<void> RewardedVideos::Play(int generation) {
  double last = engine::Time::realtimeSinceStartup;
  while (generation == generation_ && remaining_ > 0.f && !skipRequested_) {
    co_await engine::Delay(100);
    const double now = engine::Time::realtimeSinceStartup;
    // Subtracts the time that really passed: a wait that took 0.4 s takes 0.4 s off the 15.
    remaining_ -= static_cast<float>(now - last);
    last = now;
  }
  if (generation != generation_) co_return;
  // A skip wins even if the time ran out in the same step.
  End(skipRequested_ ? ShowResult::Skipped : ShowResult::Finished);
}

void RewardedVideos::Skip() {
  if (playing_) skipRequested_ = true;
}

void RewardedVideos::End(ShowResult result) {
  playing_ = false;
  remaining_ = 0.f;
  // State is settled and the callback moved out before it runs, so it may call back into this
  // class.
  auto callback = std::move(callback_);
  callback_ = nullptr;
  Load(generation_).Forget();
  if (callback) callback(result);
}

void RewardedVideos::ResetForTests() {
  ++generation_;
  initialized_ = ready_ = playing_ = skipRequested_ = false;
  remaining_ = 0.f;
  callback_ = nullptr;
  scripted_.clear();
}

}  // namespace services
