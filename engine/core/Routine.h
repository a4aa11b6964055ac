#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectFwd.h"
#include "engine/core/RoutineWaits.h"

namespace engine {

class Behaviour;

namespace detail {
class RoutineRun;

enum class WaitKind { NextFrame, Seconds, SecondsRealtime, Until, While, EndOfFrame };

// One suspension of a routine, as the frame loop sees it.
struct RoutineWait {
  WaitKind kind = WaitKind::NextFrame;
  float seconds = 0.f;
  std::function<bool()> predicate;
};
}  // namespace detail

// A coroutine stepped by the frame loop:
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
// Nothing runs until it is started (Behaviour::StartRoutine) or awaited by a running routine;
// then its first step runs at once, inside that call. Owns its coroutine frame.
class Routine {
 public:
  class promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  // False once moved from.
  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Handle to a started routine; empty when nothing was started. A routine can `co_await` it
// to wait until that other routine ends (finished or stopped).
class Coroutine {
 public:
  Coroutine() = default;

  // True when the routine has ended, or when the handle is empty.
  bool done() const;
  void Stop();
  explicit operator bool() const { return run_ != nullptr; }
  friend bool operator==(const Coroutine&, const Coroutine&) = default;

 private:
  friend class RoutineSet;
  friend class Routine;
  explicit Coroutine(std::shared_ptr<detail::RoutineRun> run) : run_(std::move(run)) {}
  std::shared_ptr<detail::RoutineRun> run_;
};

class Routine::promise_type {
 public:
  // Hands the routine to the frame loop until it is due again.
  struct WaitAwaiter {
    detail::RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle routine);
    void await_resume() const noexcept {}
  };

  // Runs a nested routine; the outer one resumes as soon as it ends, and gets its exception.
  // These two always reach await_suspend, where a routine stopped while it runs ends instead
  // of going on.
  struct NestedAwaiter {
    Routine inner;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle outer);
    void await_resume();
  };

  // Waits for a routine started elsewhere to end.
  struct JoinAwaiter {
    std::shared_ptr<detail::RoutineRun> target;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle routine);
    void await_resume() const noexcept {}
  };

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle routine) noexcept;
    void await_resume() const noexcept {}
  };

  Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

  WaitAwaiter await_transform(NextFrame) const;
  WaitAwaiter await_transform(WaitForSeconds wait) const;
  WaitAwaiter await_transform(WaitForSecondsRealtime wait) const;
  WaitAwaiter await_transform(WaitUntil wait) const;
  WaitAwaiter await_transform(WaitWhile wait) const;
  WaitAwaiter await_transform(WaitForEndOfFrame) const;
  NestedAwaiter await_transform(Routine&& inner) const;
  JoinAwaiter await_transform(const Coroutine& started) const;

  // Whether the run that drives this frame was stopped while it runs.
  bool stopping() const;
  // The exception that ended this frame, if any.
  std::exception_ptr error() const { return error_; }
  // Binds the outermost frame to the run that drives it.
  void set_run(detail::RoutineRun* run) { run_ = run; }

 private:
  detail::RoutineRun* run_ = nullptr;
  Handle parent_;             // the routine awaiting this one, when nested
  bool stepInline_ = false;   // the nested first step runs inside the parent's co_await
  std::exception_ptr error_;
};

// The routines of one behaviour. Behaviour forwards StartRoutine/StopRoutine here; it checks
// that its object is active before starting, and stops them all when the object goes inactive
// or is destroyed.
class RoutineSet {
 public:
  explicit RoutineSet(Behaviour& owner);
  ~RoutineSet();
  RoutineSet(const RoutineSet&) = delete;
  RoutineSet& operator=(const RoutineSet&) = delete;

  // Runs the first step now; the handle is empty if `routine` is.
  Coroutine Start(Routine routine);
  Coroutine Start(std::string name, Routine routine);
  // Stops every running routine started under `name`.
  void Stop(std::string_view name);
  void Stop(const Coroutine& routine);
  void StopAll();
  // Whether a routine started under `name` is still running.
  bool IsRunning(std::string_view name) const;

 private:
  Coroutine Launch(std::string name, bool named, Routine routine);
  template <class Match>
  void StopWhere(Match match);
  void Prune();

  std::shared_ptr<ObjectLife> life_;
  std::vector<std::shared_ptr<detail::RoutineRun>> runs_;
  std::size_t pruneAt_ = 8;
};

}  // namespace engine
