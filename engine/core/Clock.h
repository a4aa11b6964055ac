#pragma once

#include <chrono>

namespace engine {

// Where frames get their duration and real time from.
class Clock {
 public:
  virtual ~Clock() = default;
  // Starts the next frame: returns its unscaled duration in seconds and advances real time.
  virtual float NextFrame() = 0;
  // Seconds of real time since the clock was made.
  virtual double realtime() const = 0;
};

// A fixed step for tests and the headless runner. Each frame advances real time by the same
// step unless set_realtimePerFrame says otherwise; AdvanceRealTime moves real time alone.
class ManualClock : public Clock {
 public:
  explicit ManualClock(float deltaTime = 1.f / 60.f) : deltaTime_(deltaTime), realtimePerFrame_(deltaTime) {}

  float NextFrame() override {
    realtime_ += realtimePerFrame_;
    return deltaTime_;
  }
  double realtime() const override { return realtime_; }

  float deltaTime() const { return deltaTime_; }
  void set_deltaTime(float seconds) { deltaTime_ = seconds; }
  double realtimePerFrame() const { return realtimePerFrame_; }
  void set_realtimePerFrame(double seconds) { realtimePerFrame_ = seconds; }
  void AdvanceRealTime(double seconds) { realtime_ += seconds; }

 private:
  float deltaTime_;
  double realtimePerFrame_;
  double realtime_ = 0.0;
};

// The steady clock. When Time::targetFrameRate is positive, NextFrame waits out the rest of
// the frame's period first.
class RealClock : public Clock {
 public:
  RealClock();
  float NextFrame() override;
  double realtime() const override;

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point start_;
  Steady::time_point lastFrame_;
};

}  // namespace engine
