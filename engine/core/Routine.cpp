/*
 * Steps coroutines through waits, nested routines and joins, and tracks the runs started for one
 * behaviour. Launch wraps a Routine in a shared RoutineRun and begins it; each co_await in its
 * body then goes through an await_transform overload, whose awaiter suspends the frame with the
 * run, steps an inner routine or joins another run. Nested frames share the run of the outermost
 * one, so a stop request is seen at every depth.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/RoutineRun.h"

namespace engine {

using Promise = Routine::promise_type;
using detail::RoutineWait;
using detail::WaitKind;

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  // Without this check, self-assignment would destroy the frame and keep a handle to it.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  // Destroying a suspended frame runs the destructors of its locals. A nested Routine sits in an
  // awaiter inside the outer frame, so it goes too.
  if (handle_) handle_.destroy();
}

bool Coroutine::done() const { return !run_ || run_->ended(); }

void Coroutine::Stop() {
  if (run_) run_->Stop();
}

void Promise::WaitAwaiter::await_suspend(Handle routine) {
  routine.promise().run_->Suspend(std::move(wait), routine);
}

bool Promise::stopping() const { return run_ && run_->stopRequested(); }

// A routine stopped while it runs suspends here for good: the run ends it once it is back.
bool Promise::NestedAwaiter::await_suspend(Handle outer) {
  if (outer.promise().stopping()) return true;
  // An empty inner routine doesn't suspend the outer one, which goes straight on.
  if (!inner) return false;
  promise_type& nested = inner.handle().promise();
  nested.run_ = outer.promise().run_;
  nested.parent_ = outer;
  // If the inner routine ends within this resume(), the flag keeps FinalAwaiter from resuming the
  // parent, and the false returned below lets the parent go on. If it waits instead, the parent
  // stays suspended, and the cleared flag lets FinalAwaiter resume it later.
  nested.stepInline_ = true;
  inner.handle().resume();
  nested.stepInline_ = false;
  return !inner.handle().done() || outer.promise().stopping();
}

void Promise::NestedAwaiter::await_resume() {
  // Rethrown inside the outer body, which may catch it; otherwise it is stored in the outer
  // promise and passes up one more level.
  if (inner)
    if (auto error = inner.handle().promise().error()) std::rethrow_exception(error);
}

bool Promise::JoinAwaiter::await_suspend(Handle routine) {
  if (routine.promise().stopping()) return true;
  return target && routine.promise().run_->Join(*target, routine);
}

std::coroutine_handle<> Promise::FinalAwaiter::await_suspend(Handle routine) noexcept {
  // A nested routine that ends after having waited hands control back to its parent (unless the
  // routine was stopped meanwhile); one that ends within its first step returns into the
  // parent's co_await, which decides.
  const promise_type& promise = routine.promise();
  // Returning the parent's handle resumes it directly, without a nested resume() call on the
  // stack. The outermost frame has no parent, so control returns to whoever resumed it.
  if (promise.parent_ && !promise.stepInline_ && !promise.stopping()) return promise.parent_;
  return std::noop_coroutine();
}

Promise::WaitAwaiter Promise::await_transform(NextFrame) const {
  return {RoutineWait{WaitKind::NextFrame, 0.f, {}}};
}

Promise::WaitAwaiter Promise::await_transform(WaitForSeconds wait) const {
  return {RoutineWait{WaitKind::Seconds, wait.seconds, {}}};
}

Promise::WaitAwaiter Promise::await_transform(WaitForSecondsRealtime wait) const {
  return {RoutineWait{WaitKind::SecondsRealtime, wait.seconds, {}}};
}

Promise::WaitAwaiter Promise::await_transform(WaitUntil wait) const {
  return {RoutineWait{WaitKind::Until, 0.f, std::move(wait.predicate)}};
}

Promise::WaitAwaiter Promise::await_transform(WaitWhile wait) const {
  return {RoutineWait{WaitKind::While, 0.f, std::move(wait.predicate)}};
}

Promise::WaitAwaiter Promise::await_transform(WaitForEndOfFrame) const {
  return {RoutineWait{WaitKind::EndOfFrame, 0.f, {}}};
}

Promise::NestedAwaiter Promise::await_transform(Routine&& inner) const { return {std::move(inner)}; }

// Copies the shared pointer, so the awaited run stays alive while it is being joined.
Promise::JoinAwaiter Promise::await_transform(const Coroutine& started) const { return {started.run_}; }

RoutineSet::RoutineSet(Behaviour& owner) : life_(owner.life()) {}

RoutineSet::~RoutineSet() { StopAll(); }

Coroutine RoutineSet::Start(Routine routine) { return Launch({}, false, std::move(routine)); }

Coroutine RoutineSet::Start(std::string name, Routine routine) {
  return Launch(std::move(name), true, std::move(routine));
}

Coroutine RoutineSet::Launch(std::string name, bool named, Routine routine) {
  if (!routine) {
    Debug::LogError("StartRoutine: the routine \"" + name + "\" is empty (already started or moved)");
    return {};
  }
  if (runs_.size() >= pruneAt_) Prune();
  auto run = std::make_shared<detail::RoutineRun>(std::move(name), named, life_, std::move(routine));
  // Listed before Begin, so a first step that calls StopAll or IsRunning finds its own run. The
  // local pointer keeps the run alive even if that step starts other routines and changes the
  // list.
  runs_.push_back(run);
  run->Begin();
  return Coroutine(std::move(run));
}

template <class Match>
void RoutineSet::StopWhere(Match match) {
  // Stopping runs destructors that may start or stop routines of this set: work on a copy.
  std::vector<std::shared_ptr<detail::RoutineRun>> matching;
  for (const auto& run : runs_) {
    if (!run->ended() && match(*run)) matching.push_back(run);
  }
  for (const auto& run : matching) run->Stop();
}

void RoutineSet::Stop(std::string_view name) {
  // The named() test keeps Stop("") from matching routines started without a name.
  StopWhere([name](const detail::RoutineRun& run) { return run.named() && run.name() == name; });
}

void RoutineSet::Stop(const Coroutine& routine) {
  if (!routine.run_) return;
  // Runs are matched to this set by the owner's shared life object.
  if (routine.run_->owner() != life_) {
    Debug::LogWarning("StopRoutine: that routine belongs to another behaviour; it goes on");
    return;
  }
  routine.run_->Stop();
}

void RoutineSet::StopAll() {
  StopWhere([](const detail::RoutineRun&) { return true; });
}

bool RoutineSet::IsRunning(std::string_view name) const {
  return std::any_of(runs_.begin(), runs_.end(), [name](const auto& run) {
    return !run->ended() && run->named() && run->name() == name;
  });
}

void RoutineSet::Prune() {
  std::erase_if(runs_, [](const auto& run) { return run->ended(); });
  // Ended runs stay listed until the size reaches this limit. With 3 left the limit is 8, with 10
  // left it is 20, so the list is not scanned on every start.
  pruneAt_ = std::max<std::size_t>(8, runs_.size() * 2);
}

}  // namespace engine
