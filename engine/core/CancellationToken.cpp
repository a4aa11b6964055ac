/*
 * Carries a cancel request from a source to its tokens and their callbacks through one shared
 * CancellationState. Sources and tokens keep that state alive, while registrations and pending
 * timers hold it weakly. Its mutex guards the flag, the ids and the callback map, and is released
 * before callbacks run. Cancellation is permanent: nothing resets the flag.
 */
#include "engine/core/CancellationToken.h"

#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/LogText.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TaskTimers.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

class CancellationState {
 public:
  bool requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
  }

  void Cancel() {
    std::map<std::uint64_t, std::function<void()>> callbacks;
    {
      std::lock_guard lock(mutex_);
      // Later calls return here, possibly while the first is still running callbacks on another
      // thread.
      if (requested_) return;
      requested_ = true;
      // Taken out under the lock and run after it, because a callback may use this same state and
      // the mutex is not recursive. From here on, disposing a registration no longer stops its
      // callback.
      callbacks.swap(callbacks_);
    }
    for (auto& [id, callback] : callbacks) Call(callback);
  }

  // 0 when the callback already ran because cancellation was requested before.
  std::uint64_t Add(std::function<void()> callback) {
    {
      std::lock_guard lock(mutex_);
      if (!requested_) {
        // Ids start at 1, which leaves 0 free to mean that nothing is registered. They only grow,
        // so Cancel runs the callbacks in the order they were added.
        callbacks_.emplace(++lastId_, std::move(callback));
        return lastId_;
      }
    }
    Call(callback);
    return 0;
  }

  void Remove(std::uint64_t id) {
    std::function<void()> removed;  // destroyed outside the lock
    // Locals are destroyed in reverse order, so this lock goes before the callback does. A
    // captured registration can then call Remove from its destructor without deadlocking.
    std::lock_guard lock(mutex_);
    auto found = callbacks_.find(id);
    if (found == callbacks_.end()) return;
    removed = std::move(found->second);
    callbacks_.erase(found);
  }

  std::uint64_t NextTimer() {
    std::lock_guard lock(mutex_);
    return ++timer_;
  }

  void CancelFromTimer(std::uint64_t timer) {
    {
      std::lock_guard lock(mutex_);
      // After CancelAfter(5000) and then CancelAfter(100), the timers hold 1 and 2; only 2
      // matches, so the first does nothing when it fires.
      if (timer != timer_) return;  // replaced by a later CancelAfter
    }
    Cancel();
  }

 private:
  // Catches everything, so one throwing callback does not keep the others from running.
  static void Call(const std::function<void()>& callback) {
    try {
      callback();
    } catch (...) {
      Debug::LogError("A cancellation callback threw: " + ExceptionText(std::current_exception()));
    }
  }

  mutable std::mutex mutex_;
  bool requested_ = false;
  std::uint64_t lastId_ = 0;
  std::uint64_t timer_ = 0;
  std::map<std::uint64_t, std::function<void()>> callbacks_;
};

}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    // Unhooks the callback held so far before taking over the other one.
    Dispose();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

CancellationRegistration::~CancellationRegistration() { Dispose(); }

void CancellationRegistration::Dispose() {
  // The state may already be gone, in which case there is nothing to unhook.
  if (auto state = state_.lock(); state && id_ != 0) state->Remove(id_);
  state_.reset();
  id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->requested(); }

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  const std::uint64_t id = state_->Add(std::move(callback));
  // Add has already run the callback, so there is nothing to hand back for unhooking.
  if (id == 0) return {};
  return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() { state_->Cancel(); }

void CancellationTokenSource::CancelAfter(int milliseconds) {
  const std::uint64_t timer = state_->NextTimer();
  if (milliseconds <= 0) {
    state_->Cancel();
    return;
  }
  // The weak pointer keeps a pending timer from extending the life of the state.
  auto arm = [weak = std::weak_ptr<detail::CancellationState>(state_), timer, milliseconds] {
    // Read when arm runs, so a call from another thread counts its delay from the moment the main
    // thread gets to it. Dividing by 1000.0 keeps fractions: 250 gives 0.25 s.
    auto wake = Time::realtimeSinceStartup + milliseconds / 1000.0;
    detail::TaskTimers::Instance().AddAction(wake, weak, [weak, timer] {
      if (auto state = weak.lock()) state->CancelFromTimer(timer);
    });
  };
  // The frame clock belongs to the main thread: other threads arm the timer from there.
  if (MainThreadQueue::IsMainThread()) {
    arm();
  } else {
    MainThreadQueue::Post(std::move(arm));
  }
}

bool CancellationTokenSource::IsCancellationRequested() const { return state_->requested(); }

}  // namespace engine
