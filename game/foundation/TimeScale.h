#pragma once

#include <set>
#include <string>
#include <string_view>

// The one writer of engine::Time::timeScale. A screen or system that must freeze play takes a
// named hold and drops it when done; the scale is 0 while any hold is taken or the game is
// offline, else the run's own factor (1, or slow motion).
class TimeScale {
 public:
  // Takes `owner`'s hold; taking it again changes nothing (one hold per owner).
  static void Pause(std::string_view owner);
  // Drops `owner`'s hold; nothing when it holds none.
  static void Resume(std::string_view owner);
  static bool IsHeld(std::string_view owner);
  // Drops every hold (the run switched off, a restart).
  static void ResumeAll();

  static void SetOffline(bool offline);
  static bool offline();

  // The run's factor while nothing holds play; negative or NaN factors read as 0.
  static void SetRunFactor(float factor);
  static float runFactor();

  // True while the scale is held at 0 by a hold or by being offline.
  static bool paused();

  // Back to no holds, online and factor 1 (tests and the engine's reset).
  static void Reset();

 private:
  static void Apply();

  static inline std::set<std::string, std::less<>> holds_;
  static inline bool offline_ = false;
  static inline float runFactor_ = 1.f;
};
