#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (done_) {
    callback(*this);
  } else {
    completed_.push_back(std::move(callback));
  }
}

void AsyncOperation::Finish() {
  progress_ = 1.f;
  done_ = true;
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& callback : callbacks) callback(*this);
}

}  // namespace engine
