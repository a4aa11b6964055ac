#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

namespace Ferrovane::SuperCoroutine {

// A resumable routine stepped by hand, one step per MoveNext. Inside it,
//   co_yield 0.5f;     asks to wait that many seconds before the next step,
//   co_yield nullptr;  asks for the next step one frame later.
// Nothing runs before the first MoveNext.
class Enumerator {
 public:
  struct promise_type {
    std::optional<float> current;
    std::exception_ptr error;

    Enumerator get_return_object() { return Enumerator(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(float seconds) noexcept {
      current = seconds;
      return {};
    }
    std::suspend_always yield_value(std::nullptr_t) noexcept {
      current.reset();
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Enumerator() = default;
  Enumerator(Enumerator&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Enumerator& operator=(Enumerator&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Enumerator() { Release(); }

  // Runs to the next yield. False once the routine has finished (or holds none); an exception
  // thrown inside comes out here, and the routine counts as finished.
  bool MoveNext() {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return !handle_.done();
  }

  // The seconds of the last yield, or nothing for a yield of nullptr.
  std::optional<float> Current() const { return handle_ ? handle_.promise().current : std::nullopt; }

  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  explicit Enumerator(Handle handle) : handle_(handle) {}
  void Release() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

}  // namespace Ferrovane::SuperCoroutine
