#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine::detail {

// One started routine: owns its outermost frame and resumes whichever nested frame is
// waiting. Ends when the routine returns, throws, or is stopped; the frame is destroyed then.
class RoutineRun : public std::enable_shared_from_this<RoutineRun> {
 public:
  RoutineRun(std::string name, bool named, std::shared_ptr<ObjectLife> owner, Routine body);
  ~RoutineRun();
  RoutineRun(const RoutineRun&) = delete;
  RoutineRun& operator=(const RoutineRun&) = delete;

  const std::string& name() const { return name_; }
  bool named() const { return named_; }
  const std::shared_ptr<ObjectLife>& owner() const { return owner_; }
  bool ended() const { return ended_; }
  // Stopped while it runs: it ends at its next suspension and runs no further code.
  bool stopRequested() const { return stopRequested_; }

  // Runs the first step. Begin and Wake need the caller to hold a reference to this run.
  void Begin();
  // Whether the routine still waits on the suspension numbered `ticket`.
  bool Waiting(std::uint32_t ticket) const { return !ended_ && ticket_ == ticket; }
  // Resumes the routine if it still waits on `ticket`.
  void Wake(std::uint32_t ticket);
  // Ends the routine now, or at its next suspension when it is the one running.
  void Stop();
  // Ends the routine with an error raised on its behalf (a failing wait predicate).
  void Fail(std::exception_ptr error);
  // Runs a wait predicate in the owner's scope, as part of the routine: a stop meanwhile (the
  // predicate deactivated its object) destroys the frame only once the predicate has returned.
  // False when the routine has ended (stopped, or the predicate threw); else `value` is set.
  bool Evaluate(const std::function<bool()>& predicate, bool& value);

  // Called from inside the routine when the frame `leaf` suspends.
  void Suspend(RoutineWait wait, std::coroutine_handle<> leaf);
  // Suspends `leaf` until `target` ends; false (no suspension) when it already has.
  bool Join(RoutineRun& target, std::coroutine_handle<> leaf);

 private:
  void Resume();
  void End();
  void LogFailure(std::exception_ptr error) const;
  std::uint32_t NextTicket();

  std::string name_;
  bool named_;
  std::shared_ptr<ObjectLife> owner_;
  Routine body_;
  std::coroutine_handle<> leaf_;
  std::uint32_t ticket_ = 0;  // 0: not waiting
  std::uint32_t lastTicket_ = 0;
  bool running_ = false;
  bool stopRequested_ = false;
  bool ended_ = false;
  std::vector<std::pair<std::weak_ptr<RoutineRun>, std::uint32_t>> joiners_;
};

}  // namespace engine::detail
