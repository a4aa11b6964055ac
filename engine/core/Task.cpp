/*
 * Implements the untemplated half of tasks: completion, continuations, failure reporting and
 * real-time delays. A coroutine that awaits a running task is stored in that task's state as a
 * TaskContinuation; completion takes the list out and posts each entry to the main-thread queue,
 * where Resume continues the frame or destroys it. A continuation owns its frame until resumed, so
 * dropping one destroys the frame, and the promise's destructor then cancels that coroutine's own
 * task.
 */
#include "engine/core/Task.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/LogText.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/TaskTimers.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

TaskContinuation::TaskContinuation(std::coroutine_handle<> frame, std::shared_ptr<TaskStateBase> frameTask)
    : frame_(frame), frameTask_(std::move(frameTask)) {}

TaskContinuation::TaskContinuation(TaskContinuation&& other) noexcept
    : frame_(std::exchange(other.frame_, {})), frameTask_(std::move(other.frameTask_)) {}

TaskContinuation& TaskContinuation::operator=(TaskContinuation&& other) noexcept {
  if (this != &other) {
    if (frame_) frame_.destroy();
    frame_ = std::exchange(other.frame_, {});
    frameTask_ = std::move(other.frameTask_);
  }
  return *this;
}

TaskContinuation::~TaskContinuation() {
  if (frame_) frame_.destroy();
}

void TaskContinuation::Resume() {
  // The handle is given up before resuming: a finished coroutine frees its own frame, and the
  // destructor must not destroy it again. A second Resume finds nothing and returns.
  auto frame = std::exchange(frame_, {});
  if (!frame) return;
  std::shared_ptr<ObjectLife> owner = frameTask_ ? frameTask_->owner : nullptr;
  // The owner is that of the suspended coroutine, not of the task it awaited. With no owner the
  // frame is resumed unconditionally.
  if (owner && !owner->alive()) {
    frame.destroy();
    return;
  }
  // Makes the owner current again, so tasks created by the resumed code bind to the same
  // component.
  OwnerScope scope(std::move(owner));
  frame.resume();
}

TaskStateBase::TaskStateBase() : owner(OwnerScope::Current()) {}

TaskStateBase::~TaskStateBase() {
  if (status() == TaskStatus::Faulted && !observed_) LogFailure("A task failed and nobody awaited it");
}

bool TaskStateBase::AddContinuation(std::coroutine_handle<> frame, std::shared_ptr<TaskStateBase> frameTask) {
  std::lock_guard lock(mutex_);
  // Checked under the lock TryComplete holds while it swaps the list out, so a frame is either in
  // that list or refused here; on false the awaiting coroutine carries on without suspending.
  if (completed()) return false;
  continuations_.emplace_back(frame, std::move(frameTask));
  return true;
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
  if (!error) error = std::make_exception_ptr(std::logic_error("a task failed with no exception"));
  TaskStatus status = TaskStatus::Faulted;
  try {
    // Rethrowing is how the type behind an exception_ptr can be examined; a cancellation keeps its
    // exception too.
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    status = TaskStatus::Canceled;
  } catch (...) {
  }
  return Fail(status, std::move(error));
}

bool TaskStateBase::TrySetCanceled() {
  return Fail(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()));
}

bool TaskStateBase::Fail(TaskStatus status, std::exception_ptr error) {
  // The lambda runs only for the winning completion and before the status is published, so whoever
  // sees a failed status also sees error_.
  return TryComplete(status, [&] { error_ = std::move(error); });
}

void TaskStateBase::RethrowIfNotSucceeded() {
  switch (status()) {
    case TaskStatus::Running:
      throw std::logic_error("the task has not completed yet");
    case TaskStatus::Succeeded:
      return;
    default:
      observed_ = true;
      std::rethrow_exception(error_);
  }
}

std::exception_ptr TaskStateBase::Observe() {
  const TaskStatus now = status();
  if (now == TaskStatus::Running || now == TaskStatus::Succeeded) return nullptr;
  observed_ = true;
  return error_;
}

void TaskStateBase::Forget() {
  forgotten_ = true;
  // The exchange lets just one of Forget, Completed and their repeats log the fault; it also
  // silences the destructor.
  if (status() == TaskStatus::Faulted && !observed_.exchange(true)) LogFailure("A forgotten task failed");
}

void TaskStateBase::Completed(std::vector<TaskContinuation> continuations) {
  for (auto& continuation : continuations) {
    // The continuation is move-only; sharing it makes the lambda copyable, and discarding the
    // queued lambda still destroys the frame.
    auto pending = std::make_shared<TaskContinuation>(std::move(continuation));
    MainThreadQueue::Post([pending] { pending->Resume(); });
  }
  if (status() == TaskStatus::Faulted && forgotten_ && !observed_.exchange(true)) {
    LogFailure("A forgotten task failed");
  }
}

void TaskStateBase::LogFailure(const char* what) {
  Debug::LogError(std::string(what) + ": " + ExceptionText(error_));
}

void RethrowFirstFailure(const std::vector<std::shared_ptr<TaskStateBase>>& states) {
  std::exception_ptr fault;
  std::exception_ptr cancel;
  for (const auto& state : states) {
    if (state->status() == TaskStatus::Faulted) {
      // Goes on after the first fault so that every failure is marked as seen. For canceled, fault
      // A, fault B, it throws A.
      auto error = state->Observe();
      if (!fault) fault = error;
    } else if (state->status() == TaskStatus::Canceled) {
      auto error = state->Observe();
      if (!cancel) cancel = error;
    }
  }
  if (fault) std::rethrow_exception(fault);
  if (cancel) std::rethrow_exception(cancel);
}

Task<void> WhenAllSettled(std::vector<std::shared_ptr<TaskStateBase>> states) {
  for (const auto& state : states) {
    // Thrown inside the coroutine, so it faults the returned task instead of reaching the caller.
    if (!state) throw std::logic_error("WhenAll of an empty Task");
  }
  for (const auto& state : states) co_await SettleAwaiter{state};
  RethrowFirstFailure(states);
}

void ReportSecondCompletion(const char* call) {
  Debug::LogError(std::string("TaskCompletionSource.") + call + ": the task has already completed; ignored");
}

}  // namespace detail

Task<void> Delay(int milliseconds, CancellationToken cancellation) {
  auto state = std::make_shared<detail::TaskState<void>>();
  // Tested before the time, so a zero delay with a canceled token ends canceled, not succeeded.
  if (cancellation.IsCancellationRequested()) {
    state->TrySetCanceled();
    return detail::TaskAccess::Make(std::move(state));
  }
  if (milliseconds <= 0) {
    if (milliseconds < 0) Debug::LogError("Delay: negative time (" + std::to_string(milliseconds) + " ms); no wait");
    state->TrySetResult();
    return detail::TaskAccess::Make(std::move(state));
  }
  auto hook = cancellation.Register([weak = std::weak_ptr<detail::TaskState<void>>(state)] {
    if (auto canceled = weak.lock()) canceled->TrySetCanceled();
  });
  // Dividing by 1000.0 keeps fractions: 1500 ms requested at 10.0 s wakes at 11.5 s.
  const double wake = Time::realtimeSinceStartup + milliseconds / 1000.0;
  detail::TaskTimers::Instance().AddDelay(wake, state, std::move(hook));
  return detail::TaskAccess::Make(std::move(state));
}

}  // namespace engine
