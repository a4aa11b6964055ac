/*
 * Runs one piece of work on a worker thread and lets the main thread poll for its end. Start
 * launches Run, which stores the outcome under the lock, and Update reads it there before calling
 * OnFinished. Completion is set on failure too, so polling always ends once the work returns or
 * throws.
 */
#include "game/stage/meshes/ThreadedProcess.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"

namespace Gridwell {

void ThreadedProcess::Start() {
  if (started_) {
    engine::Debug::LogError("ThreadedProcess: already started; a process runs once");
    return;
  }
  std::shared_ptr<ThreadedProcess> self = weak_from_this().lock();
  if (!self) {
    engine::Debug::LogError("ThreadedProcess: a process must be owned by a shared_ptr to start");
    return;
  }
  started_ = true;
  // The engine keeps the thread and joins it once it has ended (and on reset).
  auto work = [self] { self->Run(); };
  engine::Task<void> worker = engine::MainThreadQueue::Run(work);
  // Marking the process done lets the poller see the failure instead of waiting forever. started_
  // stays true, so it cannot be retried.
  if (worker.IsFaulted()) {  // the thread could not be made
    std::lock_guard lock(handle_);
    failure_ = "the worker thread could not be started";
    isDone_ = true;
  }
}

// Relaxed order is enough because the flag carries no data; results are passed through handle_.
void ThreadedProcess::Abort() { aborted_.store(true, std::memory_order_relaxed); }

bool ThreadedProcess::Update() {
  if (!isDone()) return false;
  std::string failure;
  {
    std::lock_guard lock(handle_);
    if (!failureReported_) failure = failure_;
    failureReported_ = true;
  }
  if (!failure.empty()) engine::Debug::LogError("ThreadedProcess: " + failure);
  // Runs on each call made after completion, while the failure is logged only once.
  OnFinished();
  return true;
}

bool ThreadedProcess::isDone() const {
  std::lock_guard lock(handle_);
  return isDone_;
}

void ThreadedProcess::set_isDone(bool value) {
  std::lock_guard lock(handle_);
  isDone_ = value;
}

bool ThreadedProcess::failed() const {
  std::lock_guard lock(handle_);
  return !failure_.empty();
}

void ThreadedProcess::Run() {
  std::string failure;
  try {
    ThreadFunction();
  } catch (const std::exception& error) {
    failure = std::string("the worker failed: ") + error.what();
  } catch (...) {
    failure = "the worker failed";
  }
  // Both fields change under one lock, so a reader that sees isDone_ also sees the final failure_.
  std::lock_guard lock(handle_);
  failure_ = std::move(failure);
  isDone_ = true;
}

}  // namespace Gridwell
