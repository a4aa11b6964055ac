#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Plays the offline chapter in the run scene without a window: the engine stepped at a fixed
// frame time, the mech steered by AutoplayPilot, revives taken while the run has them. The run's
// course is folded into a digest, so the same seed gives the same digest.
class Autoplay {
 public:
  struct Options {
    std::uint32_t seed = 1;
    bool god = false;               // the mech's hit points are kept full
    int stageLevelFrecuency = 0;    // > 0: a shorter chapter (the final stage at 5 × this)
    float dt = 1.f / 60.f;
    float stageTimeout = 180.f;     // simulated seconds on one stage before the run counts as stuck
  };

  // What one frame did, for benchmarks: its index, whether a gate was passed in it.
  struct Frame {
    int index = 0;
    bool passedGate = false;
    int stage = 0;  // the stage played after the frame
  };

  struct Result {
    int stagesCleared = 0;
    int totalStages = 0;
    bool won = false;    // the final stage's exit was passed
    bool died = false;   // the mech died with no revive left
    bool stuck = false;  // a stage was not cleared in time
    int frames = 0;
    double seconds = 0.0;  // simulated
    std::string digest;
    std::string stuckAt;  // where a stuck run stood: the stage, its image and the mech's tile
  };

  // Runs a whole chapter from the scene load on; `onFrame` (optional) follows every frame. The
  // engine should be fresh; it is left with the finished scene.
  static Result Run(const Options& options, const std::function<void(const Frame&)>& onFrame = {});
  // A fresh engine, time scale, hooks, stored settings (in memory) and profile, as a new process
  // starts with (tests and benchmarks, between runs).
  static void Reset();
  // "stages cleared N of T, won|died|stuck, digest D".
  static std::string Describe(const Result& result);
};
