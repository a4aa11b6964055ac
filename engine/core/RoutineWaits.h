#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/AwaitSafety.h"

namespace engine {

// What a routine can `co_await`. Every wait suspends the routine for at least one frame:
// a routine never resumes in the same frame pass that suspended it.

// Resumes at the next frame's routine pass.
struct NextFrame {};

// Resumes at the first routine pass where Time::time has moved on by `seconds` (scaled: stands
// still while timeScale is 0). Zero, negative or NaN seconds wait one frame.
struct WaitForSeconds {
  float seconds = 0.f;
};

// Like WaitForSeconds on Time::realtimeSinceStartup, which timeScale does not touch.
struct WaitForSecondsRealtime {
  float seconds = 0.f;
};

// Checked at every routine pass from the next frame on; resumes at the first check that finds
// the predicate true. A predicate already true when awaited still waits for that first check.
// A temporary predicate may not own anything (see AwaitSafety.h): `co_await WaitUntil{[this] {
// return ready_; }}` is fine; a lambda capturing a shared_ptr by value must be named first.
struct WaitUntil {
  template <class F>
    requires std::is_convertible_v<F, std::function<bool()>>
  explicit WaitUntil(F&& condition) : predicate(std::forward<F>(condition)) {
    static_assert(detail::kSafeAwaitOperand<F>,
                  "g++ 12 destroys this temporary twice inside co_await: name the lambda first");
  }
  std::function<bool()> predicate;
};

// Checked like WaitUntil; resumes at the first check that finds the predicate false.
struct WaitWhile {
  template <class F>
    requires std::is_convertible_v<F, std::function<bool()>>
  explicit WaitWhile(F&& condition) : predicate(std::forward<F>(condition)) {
    static_assert(detail::kSafeAwaitOperand<F>,
                  "g++ 12 destroys this temporary twice inside co_await: name the lambda first");
  }
  std::function<bool()> predicate;
};

// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame {};

}  // namespace engine
