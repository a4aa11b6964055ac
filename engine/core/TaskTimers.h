#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/WakeHeap.h"

namespace engine::detail {

template <class T>
class TaskState;

// Real-time timers of awaited tasks (Delay, CancelAfter), checked at the start of the frame's
// main-thread queue pass against Time::realtimeSinceStartup. Thread-safe; the timers fire on
// the main thread.
class TaskTimers {
 public:
  static TaskTimers& Instance();

  // Completes `delay` at real time `wake`, unless it was completed (canceled) before.
  // `hook` stays registered until then.
  void AddDelay(double wake, std::shared_ptr<TaskState<void>> delay, CancellationRegistration hook);
  // Runs `action` at real time `wake` if `target` still exists.
  void AddAction(double wake, std::weak_ptr<void> target, std::function<void()> action);

  void RunDue();
  // Cancels every pending delay and drops the other timers.
  void Clear();

 private:
  struct Timer {
    double wake = 0.0;
    std::uint64_t seq = 0;
    std::shared_ptr<TaskState<void>> delay;
    CancellationRegistration hook;
    std::weak_ptr<void> target;
    std::function<void()> action;
    bool Stale() const;
  };

  std::mutex mutex_;
  WakeHeap<Timer> timers_;
};

}  // namespace engine::detail
