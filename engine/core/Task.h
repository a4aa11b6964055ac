#pragma once

#include <atomic>
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Object.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

class TaskStateBase;

// A coroutine suspended on a task. The main-thread queue pass resumes it, inside its owner's
// scope; when that owner is gone, or when it is dropped without being resumed, its frame is
// destroyed instead.
class TaskContinuation {
 public:
  TaskContinuation(std::coroutine_handle<> frame, std::shared_ptr<TaskStateBase> frameTask);
  TaskContinuation(TaskContinuation&& other) noexcept;
  TaskContinuation& operator=(TaskContinuation&& other) noexcept;
  ~TaskContinuation();

  void Resume();

 private:
  std::coroutine_handle<> frame_;
  std::shared_ptr<TaskStateBase> frameTask_;  // the suspended coroutine's own task: its owner
};

// The shared outcome of one task. Completion is thread-safe and happens once; continuations
// then go to the main-thread queue, never run inline.
class TaskStateBase {
 public:
  TaskStateBase();
  virtual ~TaskStateBase();
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;

  TaskStatus status() const noexcept { return status_.load(std::memory_order_acquire); }
  bool completed() const noexcept { return status() != TaskStatus::Running; }

  // Queues `frame` to resume once this task completes; false (nothing queued) when it already has.
  bool AddContinuation(std::coroutine_handle<> frame, std::shared_ptr<TaskStateBase> frameTask);
  // An OperationCanceledException cancels; anything else faults.
  bool TrySetException(std::exception_ptr error);
  bool TrySetCanceled();

  // Throws the stored exception (or std::logic_error while still running).
  void RethrowIfNotSucceeded();
  // The stored exception, marked as seen.
  std::exception_ptr Observe();
  void Forget();

  // The component whose life gates this task's own continuations (main thread only).
  std::shared_ptr<ObjectLife> owner;

 protected:
  template <class Store>
  bool TryComplete(TaskStatus status, Store&& store) {
    std::vector<TaskContinuation> continuations;
    {
      std::lock_guard lock(mutex_);
      if (completed()) return false;
      store();
      status_.store(status, std::memory_order_release);
      continuations.swap(continuations_);
    }
    Completed(std::move(continuations));
    return true;
  }

 private:
  bool Fail(TaskStatus status, std::exception_ptr error);
  void Completed(std::vector<TaskContinuation> continuations);
  void LogFailure(const char* what);

  std::mutex mutex_;
  std::atomic<TaskStatus> status_{TaskStatus::Running};
  std::exception_ptr error_;
  std::vector<TaskContinuation> continuations_;
  std::atomic<bool> observed_{false};
  std::atomic<bool> forgotten_{false};
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  template <class U>
  bool TrySetResult(U&& value) {
    return TryComplete(TaskStatus::Succeeded, [&] { value_.emplace(std::forward<U>(value)); });
  }
  const T& Get() {
    RethrowIfNotSucceeded();
    return *value_;
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
 public:
  bool TrySetResult() {
    return TryComplete(TaskStatus::Succeeded, [] {});
  }
  void Get() { RethrowIfNotSucceeded(); }
};

// Engine-side access to a task's shared state.
struct TaskAccess {
  template <class T>
  static const std::shared_ptr<TaskState<T>>& State(const Task<T>& task) {
    return task.state_;
  }
  template <class T>
  static Task<T> Make(std::shared_ptr<TaskState<T>> state) {
    return Task<T>(std::move(state));
  }
};

template <class P>
concept TaskPromiseType = requires(P& promise) {
  { promise.state() } -> std::convertible_to<std::shared_ptr<TaskStateBase>>;
};

// `co_await task` from a task coroutine: goes on at once when the task has completed,
// otherwise resumes in a later main-thread queue pass.
template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;
  bool await_ready() const noexcept { return state->completed(); }
  template <TaskPromiseType P>
  bool await_suspend(std::coroutine_handle<P> frame) {
    return state->AddContinuation(frame, frame.promise().state());
  }
  T await_resume() { return state->Get(); }
};

// Waits for a task to end, whatever the outcome. (A constructor, not an aggregate: g++ 12
// destroys a braced aggregate operand of co_await twice.)
struct SettleAwaiter {
  explicit SettleAwaiter(std::shared_ptr<TaskStateBase> awaited) : state(std::move(awaited)) {}
  std::shared_ptr<TaskStateBase> state;
  bool await_ready() const noexcept { return state->completed(); }
  template <TaskPromiseType P>
  bool await_suspend(std::coroutine_handle<P> frame) {
    return state->AddContinuation(frame, frame.promise().state());
  }
  void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
 public:
  TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) {}
  // A frame destroyed before it finished (its owner went away): the task ends canceled.
  ~TaskPromiseBase() { state_->TrySetCanceled(); }

  Task<T> get_return_object() { return TaskAccess::Make(state_); }
  std::suspend_never initial_suspend() const noexcept { return {}; }
  std::suspend_never final_suspend() const noexcept { return {}; }
  void unhandled_exception() { state_->TrySetException(std::current_exception()); }
  const std::shared_ptr<TaskState<T>>& state() const { return state_; }

 protected:
  std::shared_ptr<TaskState<T>> state_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
 public:
  template <class U = T>
  void return_value(U&& value) {
    this->state_->TrySetResult(std::forward<U>(value));
  }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
 public:
  void return_void() { state_->TrySetResult(); }
};

// The first fault of `states` (else a cancellation) is thrown; every failure counts as seen.
void RethrowFirstFailure(const std::vector<std::shared_ptr<TaskStateBase>>& states);
Task<void> WhenAllSettled(std::vector<std::shared_ptr<TaskStateBase>> states);
void ReportSecondCompletion(const char* call);

}  // namespace detail

// An awaited call. A coroutine returning Task<T> starts at once and runs synchronously up to
// its first suspension; awaiting something that completes later resumes it on the main thread
// in a later main-thread queue pass. Created while a component's code runs, it is bound to
// that component: once the component is destroyed, its continuations never run and its frame
// is destroyed (the task ends canceled). Copies share one task. Main thread, except where said.
template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  // An empty task; awaiting it throws std::logic_error.
  Task() = default;
  explicit operator bool() const { return state_ != nullptr; }

  // Finished in any way: succeeded, faulted or canceled.
  bool IsCompleted() const { return State().completed(); }
  bool IsCompletedSuccessfully() const { return State().status() == detail::TaskStatus::Succeeded; }
  bool IsFaulted() const {
    if (State().status() != detail::TaskStatus::Faulted) return false;
    State().Observe();
    return true;
  }
  bool IsCanceled() const { return State().status() == detail::TaskStatus::Canceled; }
  // The value; throws the stored exception, or std::logic_error while the task runs.
  decltype(auto) Result() const { return State().Get(); }
  // The exception of a faulted or canceled task, else null.
  std::exception_ptr Exception() const { return State().Observe(); }
  // Nobody will await this task: an exception that ends it is logged (cancellation is not).
  void Forget() const { State().Forget(); }
  // Binds the task's continuations to `owner` instead of the component it was created by.
  Task& BindTo(Object& owner) {
    State().owner = owner.life();
    return *this;
  }

  template <class U = T>
    requires(!std::is_void_v<U>)
  static Task FromResult(U value) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetResult(std::move(value));
    return Task(std::move(state));
  }
  static Task CompletedTask()
    requires std::is_void_v<T>
  {
    auto state = std::make_shared<detail::TaskState<void>>();
    state->TrySetResult();
    return Task(std::move(state));
  }
  static Task FromException(std::exception_ptr error) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetException(std::move(error));
    return Task(std::move(state));
  }
  static Task FromCanceled() {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetCanceled();
    return Task(std::move(state));
  }

  detail::TaskAwaiter<T> operator co_await() const { return {state_ ? state_ : Empty()}; }

  friend bool operator==(const Task&, const Task&) = default;

 private:
  friend struct detail::TaskAccess;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  detail::TaskState<T>& State() const {
    if (!state_) throw std::logic_error("use of an empty Task");
    return *state_;
  }
  static std::shared_ptr<detail::TaskState<T>> Empty() {
    throw std::logic_error("co_await of an empty Task");
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

// A task that completes after `milliseconds` of real time (Time::realtimeSinceStartup, checked
// in the main-thread queue pass), or ends canceled with OperationCanceledException when
// `cancellation` is canceled first. Zero completes at once.
Task<void> Delay(int milliseconds, CancellationToken cancellation = {});

// Completes once every task has; then throws the first fault in argument order, else a
// cancellation, else gives the results in order.
template <class T>
  requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<std::shared_ptr<detail::TaskStateBase>> states;
  for (const auto& task : tasks) {
    if (!task) throw std::logic_error("WhenAll of an empty Task");
    states.push_back(detail::TaskAccess::State(task));
  }
  for (const auto& state : states) co_await detail::SettleAwaiter{state};
  detail::RethrowFirstFailure(states);
  std::vector<T> results;
  results.reserve(tasks.size());
  for (const auto& task : tasks) results.push_back(task.Result());
  co_return results;
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::vector<std::shared_ptr<detail::TaskStateBase>> states;
  for (const auto& task : tasks) states.push_back(detail::TaskAccess::State(task));
  return detail::WhenAllSettled(std::move(states));
}

template <class... Ts>
Task<void> WhenAll(const Task<Ts>&... tasks) {
  return detail::WhenAllSettled({detail::TaskAccess::State(tasks)...});
}

}  // namespace engine
