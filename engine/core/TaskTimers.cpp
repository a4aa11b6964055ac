/*
 * Holds delays and guarded actions in one heap and fires those whose wake time has come. RunDue
 * and Clear take entries out under the lock but complete them after releasing it, so code they
 * trigger can add timers without deadlocking.
 */
#include "engine/core/TaskTimers.h"

#include <utility>

#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine::detail {

TaskTimers& TaskTimers::Instance() {
  // Never destroyed: a timer must not outlive the statics it completes into.
  static auto* timers = new TaskTimers;
  return *timers;
}

// A set delay marks the entry as a delay; otherwise the target decides.
bool TaskTimers::Timer::Stale() const { return delay ? delay->completed() : target.expired(); }

void TaskTimers::AddDelay(double wake, std::shared_ptr<TaskState<void>> delay, CancellationRegistration hook) {
  std::lock_guard lock(mutex_);
  timers_.Push(Timer{wake, 0, std::move(delay), std::move(hook), {}, {}});
}

void TaskTimers::AddAction(double wake, std::weak_ptr<void> target, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  timers_.Push(Timer{wake, 0, {}, {}, std::move(target), std::move(action)});
}

void TaskTimers::RunDue() {
  const double now = Time::realtimeSinceStartup;
  std::vector<Timer> due;
  {
    std::lock_guard lock(mutex_);
    while (!timers_.empty() && timers_.top().wake <= now) {
      Timer timer = timers_.Pop();
      if (!timer.Stale()) due.push_back(std::move(timer));
    }
  }
  for (auto& timer : due) {
    if (timer.delay) {
      // Has no effect if a cancellation completed the delay first.
      timer.delay->TrySetResult();
    } else if (!timer.target.expired()) {
      // The target was tested again because an earlier timer in this batch may have ended it.
      timer.action();
    }
  }
}

void TaskTimers::Clear() {
  std::vector<Timer> all;
  {
    std::lock_guard lock(mutex_);
    all = timers_.TakeAll();
  }
  for (auto& timer : all) {
    if (timer.delay) timer.delay->TrySetCanceled();
  }
}

}  // namespace engine::detail
