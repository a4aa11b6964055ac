/*
 * Drives one coroutine from its first step to its end. Each suspension stores the waiting frame
 * and a fresh ticket, which the queue or an awaited run later hands back; a ticket that no longer
 * matches is ignored. Steps and predicates run with running_ set, so a stop from inside is only
 * recorded, and End destroys the frame once control has returned.
 */
#include "engine/core/RoutineRun.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/LogText.h"
#include "engine/core/Object.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/RoutineQueue.h"

namespace engine::detail {

RoutineRun::RoutineRun(std::string name, bool named, std::shared_ptr<ObjectLife> owner, Routine body)
    : name_(std::move(name)), named_(named), owner_(std::move(owner)), body_(std::move(body)) {
  body_.handle().promise().set_run(this);
}

RoutineRun::~RoutineRun() = default;

void RoutineRun::Begin() {
  leaf_ = body_.handle();
  Resume();
}

void RoutineRun::Wake(std::uint32_t ticket) {
  if (running_ || !Waiting(ticket)) return;
  // Cleared before resuming, so the same ticket cannot wake the run twice; a suspension during the
  // step sets a new one.
  ticket_ = 0;
  Resume();
}

void RoutineRun::Stop() {
  if (ended_) return;
  if (running_) {
    stopRequested_ = true;
    return;
  }
  End();
}

void RoutineRun::Fail(std::exception_ptr error) {
  if (ended_) return;
  LogFailure(error);
  Stop();
}

bool RoutineRun::Evaluate(const std::function<bool()>& predicate, bool& value) {
  if (ended_) return false;
  std::exception_ptr error;
  {
    OwnerScope scope(owner_);
    running_ = true;
    try {
      value = predicate();
    } catch (...) {
      error = std::current_exception();
    }
    running_ = false;
  }
  if (error) {
    Fail(error);
  } else if (stopRequested_) {
    End();
  }
  return !ended_;
}

void RoutineRun::Suspend(RoutineWait wait, std::coroutine_handle<> leaf) {
  leaf_ = leaf;
  ticket_ = NextTicket();
  RoutineQueue::Instance().Add(shared_from_this(), ticket_, std::move(wait));
}

bool RoutineRun::Join(RoutineRun& target, std::coroutine_handle<> leaf) {
  if (&target == this) {
    Debug::LogError("Routine \"" + name_ + "\" cannot wait for itself; it goes on at once");
    return false;
  }
  if (target.ended()) return false;
  leaf_ = leaf;
  ticket_ = NextTicket();
  // Held weakly, so the target does not keep its joiner alive; End skips joiners that are gone.
  target.joiners_.emplace_back(weak_from_this(), ticket_);
  return true;
}

void RoutineRun::Resume() {
  // A run without an owner passes this check; one whose owner is dead ends without another step.
  if (owner_ && !owner_->alive()) {
    End();
    return;
  }
  // Callers hold a reference, so stopping from inside cannot free this run mid-step.
  {
    OwnerScope scope(owner_);
    running_ = true;
    leaf_.resume();
    running_ = false;
  }
  if (stopRequested_ || body_.handle().done()) End();
}

void RoutineRun::End() {
  if (ended_) return;
  ended_ = true;
  ticket_ = 0;
  // Read before the body is destroyed below, because the promise lives in its frame.
  const bool finished = body_.handle().done();
  if (finished && body_.handle().promise().error()) LogFailure(body_.handle().promise().error());
  {
    // Destroying the frame runs the routine's destructors, on behalf of its owner.
    OwnerScope scope(owner_);
    // Declared after the scope, so it is destroyed first, while the scope is still open.
    Routine body = std::move(body_);
  }
  auto joiners = std::move(joiners_);
  for (auto& [joiner, ticket] : joiners) {
    if (auto run = joiner.lock()) RoutineQueue::Instance().AddJoined(std::move(run), ticket);
  }
}

void RoutineRun::LogFailure(std::exception_ptr error) const {
  std::string owner = OwnerName(owner_);
  std::string label = named_ ? "Routine \"" + name_ + "\"" : std::string("Routine");
  Debug::LogError(label + " of \"" + owner + "\" ended by an exception: " + ExceptionText(error));
}

std::uint32_t RoutineRun::NextTicket() {
  // Zero marks a run that is not waiting, so when 4294967295 wraps to 0 the next ticket is 1.
  if (++lastTicket_ == 0) ++lastTicket_;
  return lastTicket_;
}

}  // namespace engine::detail
