#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/AwaitSafety.h"
#include "engine/core/TaskCompletionSource.h"

namespace engine {

// Work for the main thread, run by the frame's main-thread queue pass: task continuations and
// results from worker threads. Posting is thread-safe.
class MainThreadQueue {
 public:
  // Queues `item` for the next queue pass. An exception it throws is logged.
  static void Post(std::function<void()> item);

  // Runs `work` on a worker thread. The task completes with its result or exception; code
  // awaiting it resumes on the main thread. `work` must not touch engine objects. A temporary
  // `work` may not own anything (see AwaitSafety.h): name such a lambda before the call.
  template <class F>
  static Task<std::invoke_result_t<std::decay_t<F>&>> Run(F&& work);

  // Whether the caller runs on the thread that started the program.
  static bool IsMainThread();

  // The queue pass: runs, in order, what was posted before it started; what is posted while
  // it runs waits for the next pass.
  static void RunPending();
  // Waits for every worker started by Run to finish.
  static void JoinWorkers();
  // Joins the workers and drops every queued item unrun (queued continuations are destroyed).
  static void Clear();

 private:
  static void StartWorker(std::function<void()> body);
};

template <class F>
Task<std::invoke_result_t<std::decay_t<F>&>> MainThreadQueue::Run(F&& work) {
  static_assert(detail::kSafeAwaitOperand<F>,
                "g++ 12 destroys a temporary lambda twice inside co_await: name the lambda first");
  using R = std::invoke_result_t<std::decay_t<F>&>;
  TaskCompletionSource<R> source;
  auto task = source.task();
  StartWorker([source, work = std::decay_t<F>(std::forward<F>(work))]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        source.TrySetResult();
      } else {
        source.TrySetResult(work());
      }
    } catch (...) {
      source.TrySetException(std::current_exception());
    }
  });
  return task;
}

}  // namespace engine
