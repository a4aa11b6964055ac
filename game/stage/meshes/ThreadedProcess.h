#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace Gridwell {

// Work done once on a worker thread of its own, polled from the main thread. The worker thread
// shares ownership of the process, so the process lives until both sides are done with it.
class ThreadedProcess : public std::enable_shared_from_this<ThreadedProcess> {
 public:
  ThreadedProcess() = default;
  ThreadedProcess(const ThreadedProcess&) = delete;
  ThreadedProcess& operator=(const ThreadedProcess&) = delete;
  virtual ~ThreadedProcess() = default;

  // Main thread: starts a new worker thread that runs ThreadFunction and then sets isDone. The
  // process must be owned by a std::shared_ptr; a second start is refused with a logged error.
  virtual void Start();
  // Any thread: asks the worker to stop at its next check. Its results are to be dropped.
  virtual void Abort();
  // Worker thread: the work. It reads only what the process holds and writes only its own fields.
  virtual void ThreadFunction() = 0;
  // Main thread, once the work is done.
  virtual void OnFinished() {}
  // Main thread, once per frame: false while the worker runs; once it is done, OnFinished and
  // true. Logs what the worker threw, once.
  virtual bool Update();

  // isDone is read and written under the lock, which orders the worker's writes before the
  // main thread's reads.
  bool isDone() const;
  void set_isDone(bool value);
  bool aborted() const { return aborted_.load(std::memory_order_relaxed); }
  // The worker threw or could not be started; its results are not usable.
  bool failed() const;

 protected:
  // Worker thread: ThreadFunction, then isDone.
  void Run();

 private:
  mutable std::mutex handle_;
  bool isDone_ = false;
  std::string failure_;  // guarded by handle_
  bool failureReported_ = false;
  bool started_ = false;
  std::atomic<bool> aborted_{false};
};

}  // namespace Gridwell
