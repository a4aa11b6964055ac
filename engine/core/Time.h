#pragma once

namespace engine {

// The frame clock. The engine writes it at the start of every frame; the game reads it and
// may set timeScale, maximumDeltaTime and targetFrameRate.
struct Time {
  static inline float deltaTime = 0.f;          // scaled, clamped to maximumDeltaTime
  static inline float unscaledDeltaTime = 0.f;
  static inline float time = 0.f;               // scaled seconds since start
  static inline float unscaledTime = 0.f;
  static inline double realtimeSinceStartup = 0.0;
  static inline float timeScale = 1.f;
  static inline float maximumDeltaTime = 1.f / 3.f;
  static inline int frameCount = 0;
  static inline int targetFrameRate = -1;       // -1: as fast as the clock allows

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0.f;
    realtimeSinceStartup = 0.0;
    timeScale = 1.f;
    maximumDeltaTime = 1.f / 3.f;
    frameCount = 0;
    targetFrameRate = -1;
  }
};

}  // namespace engine
