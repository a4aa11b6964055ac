#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {

// What an awaited operation throws when it is canceled.
class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
  using std::runtime_error::runtime_error;
};

namespace detail {
class CancellationState;
}

// A callback hooked to a token; unhooks it when destroyed or disposed.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  ~CancellationRegistration();

  void Dispose();

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  std::weak_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

// The listening side of a CancellationTokenSource. A default token is never canceled.
class CancellationToken {
 public:
  CancellationToken() = default;

  bool IsCancellationRequested() const;
  bool CanBeCanceled() const { return state_ != nullptr; }
  // Throws OperationCanceledException once cancellation is requested.
  void ThrowIfCancellationRequested() const;
  // Runs `callback` once, on the thread that cancels; at once when cancellation was already
  // requested. An exception it throws is logged.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
      : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

// Requests cancellation of the operations holding its token. Copies share one source.
// Thread-safe.
class CancellationTokenSource {
 public:
  CancellationTokenSource();

  void Cancel();
  // Cancels once `milliseconds` of real time have passed, checked in the frame's main-thread
  // queue pass. A later call replaces the earlier timer; zero or less cancels at once.
  void CancelAfter(int milliseconds);
  bool IsCancellationRequested() const;
  CancellationToken token() const { return CancellationToken(state_); }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
