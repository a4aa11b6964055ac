#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Task.h"

namespace engine {

// The producing side of a task that something else completes: a reply, a callback, a worker
// thread. The first completion wins; any thread may complete it. Copies share one task. When
// the last copy goes away with the task still running, the task faults ("abandoned"), so that
// nothing waits on it forever.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : producer_(std::make_shared<Producer>()) {}

  Task<T> task() const { return detail::TaskAccess::Make(producer_->state); }

  template <class U = T>
    requires(!std::is_void_v<T>)
  bool TrySetResult(U&& value) {
    return producer_->state->TrySetResult(std::forward<U>(value));
  }
  bool TrySetResult()
    requires std::is_void_v<T>
  {
    return producer_->state->TrySetResult();
  }
  bool TrySetException(std::exception_ptr error) { return producer_->state->TrySetException(std::move(error)); }
  bool TrySetCanceled() { return producer_->state->TrySetCanceled(); }

  // Like the Try forms; a second completion is logged as an error and ignored.
  template <class U = T>
    requires(!std::is_void_v<T>)
  void SetResult(U&& value) {
    if (!TrySetResult(std::forward<U>(value))) detail::ReportSecondCompletion("SetResult");
  }
  void SetResult()
    requires std::is_void_v<T>
  {
    if (!TrySetResult()) detail::ReportSecondCompletion("SetResult");
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) detail::ReportSecondCompletion("SetException");
  }
  void SetCanceled() {
    if (!TrySetCanceled()) detail::ReportSecondCompletion("SetCanceled");
  }

 private:
  struct Producer {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
    Producer() = default;
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() {
      if (state.use_count() == 1) return;  // nobody holds the task
      state->TrySetException(std::make_exception_ptr(
          std::runtime_error("task abandoned: its TaskCompletionSource went away before completing it")));
    }
  };
  std::shared_ptr<Producer> producer_;
};

}  // namespace engine
