/*
 * Runs each completion callback once: those added early wait for Finish, later ones run
 * immediately.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/CallbackList.h"

namespace engine {

namespace {
constexpr const char* kWhat = "an AsyncOperation completion callback";
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (done_) {
    detail::CallLogged(kWhat, [&] { callback(*this); });
  } else {
    completed_.push_back(std::move(callback));
  }
}

void AsyncOperation::Finish() {
  progress_ = 1.f;
  done_ = true;
  // Moved out before the loop; with done_ already set, a callback that calls OnCompleted cannot
  // grow the list being walked.
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& callback : callbacks) detail::CallLogged(kWhat, [&] { callback(*this); });
}

}  // namespace engine
