/*
 * Works out the engine's time scale from three shared values: the set of holds, the offline flag
 * and the run factor. Each method that changes one of them ends in Apply, which computes the scale
 * afresh.
 */
#include "game/foundation/TimeScale.h"

#include <cmath>

#include "engine/core/Time.h"

void TimeScale::Pause(std::string_view owner) {
  holds_.emplace(owner);
  Apply();
}

void TimeScale::Resume(std::string_view owner) {
  if (auto it = holds_.find(owner); it != holds_.end()) holds_.erase(it);
  Apply();
}

bool TimeScale::IsHeld(std::string_view owner) { return holds_.contains(owner); }

void TimeScale::ResumeAll() {
  holds_.clear();
  Apply();
}

void TimeScale::SetOffline(bool offline) {
  offline_ = offline;
  Apply();
}

bool TimeScale::offline() { return offline_; }

void TimeScale::SetRunFactor(float factor) {
  // NaN fails every comparison, so the test for negative values alone would let it through.
  runFactor_ = (std::isnan(factor) || factor < 0.f) ? 0.f : factor;
  Apply();
}

float TimeScale::runFactor() { return runFactor_; }

bool TimeScale::paused() { return offline_ || !holds_.empty(); }

void TimeScale::Reset() {
  holds_.clear();
  offline_ = false;
  runFactor_ = 1.f;
  Apply();
}

// The run factor is kept while paused, so slow motion at 0.5 returns to 0.5 once the last hold is
// dropped.
void TimeScale::Apply() { engine::Time::timeScale = paused() ? 0.f : runFactor_; }
