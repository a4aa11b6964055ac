#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Task.h"

namespace services {

// The rewarded-video ads service on this machine. After initialisation an ad becomes ready a
// moment later (real time); showing it plays a real-time countdown that the viewer may skip, and
// reports finished, skipped or failed on the main thread. The player window is the game's: it
// shows the countdown while playing() and calls Skip. Main thread only.
class RewardedVideos {
 public:
  enum class ShowResult { Failed, Skipped, Finished };

  static constexpr int kLoadMilliseconds = 3000;  // until an ad is ready, after start-up and after each show
  static constexpr float kVideoSeconds = 15.f;

  static void Initialize(const std::string& gameId, bool testMode);
  static bool IsReady(const std::string& placementId);
  // Plays the ad; `callback` gets its outcome. Not ready: nothing happens.
  static void Show(const std::string& placementId, std::function<void(ShowResult)> callback);
  static bool playing() { return playing_; }
  // Seconds left of the ad that plays.
  static float remainingSeconds() { return remaining_; }
  static void Skip();

  // Tests: the next shows end at once with these outcomes.
  static void ScriptOutcome(ShowResult result) { scripted_.push_back(result); }
  static void ResetForTests();

 private:
  static engine::Task<void> Load(int generation);
  static engine::Task<void> Play(int generation);
  static void End(ShowResult result);

  static inline bool initialized_ = false;
  static inline bool ready_ = false;
  static inline bool playing_ = false;
  static inline bool skipRequested_ = false;
  static inline float remaining_ = 0.f;
  static inline int generation_ = 0;  // a reset ends the tasks of before
  static inline std::function<void(ShowResult)> callback_;
  static inline std::deque<ShowResult> scripted_;
};

}  // namespace services
