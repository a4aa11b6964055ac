/*
 * Paces frames to the target rate and measures their real length on a steady clock.
 */
#include "engine/core/Clock.h"

#include <thread>

#include "engine/core/Time.h"

namespace engine {

RealClock::RealClock() : start_(Steady::now()), lastFrame_(start_) {}

float RealClock::NextFrame() {
  if (Time::targetFrameRate > 0) {
    auto period = std::chrono::duration_cast<Steady::duration>(
        std::chrono::duration<double>(1.0 / Time::targetFrameRate));
    // Work already done counts towards the period: at 50 frames per second, 15 ms of work leaves a
    // 5 ms sleep.
    std::this_thread::sleep_until(lastFrame_ + period);
  }
  Steady::time_point now = Steady::now();
  float dt = std::chrono::duration<float>(now - lastFrame_).count();
  lastFrame_ = now;
  return dt;
}

double RealClock::realtime() const { return std::chrono::duration<double>(Steady::now() - start_).count(); }

}  // namespace engine
