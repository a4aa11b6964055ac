#include "engine/core/RoutineQueue.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "engine/core/RoutineRun.h"
#include "engine/core/Time.h"

namespace engine::detail {

namespace {
double WaitSeconds(float seconds) { return seconds > 0.f ? static_cast<double>(seconds) : 0.0; }
}  // namespace

RoutineQueue& RoutineQueue::Instance() {
  // Never destroyed: nothing waiting may be torn down after the engine's statics.
  static auto* queue = new RoutineQueue;
  return *queue;
}

bool RoutineQueue::Waiting::Stale() const { return !run->Waiting(ticket); }

void RoutineQueue::Add(std::shared_ptr<RoutineRun> run, std::uint32_t ticket, RoutineWait wait) {
  Waiting waiting{std::move(run), ticket, Time::frameCount};
  switch (wait.kind) {
    case WaitKind::NextFrame:
      nextFrame_.push_back(std::move(waiting));
      return;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(std::move(waiting));
      return;
    case WaitKind::Seconds:
      scaled_.Push(Timed{std::move(waiting), Time::time + WaitSeconds(wait.seconds)});
      return;
    case WaitKind::SecondsRealtime:
      realtime_.Push(Timed{std::move(waiting), Time::realtimeSinceStartup + WaitSeconds(wait.seconds)});
      return;
    case WaitKind::Until:
    case WaitKind::While:
      conditions_.push_back(
          Conditional{std::move(waiting), std::move(wait.predicate), wait.kind == WaitKind::Until});
      return;
  }
}

void RoutineQueue::AddJoined(std::shared_ptr<RoutineRun> run, std::uint32_t ticket) {
  joined_.push_back(Waiting{std::move(run), ticket, Time::frameCount});
}

void RoutineQueue::ResumeFrame() {
  ResumeList(nextFrame_, true);
  ResumeDue(scaled_, Time::time);
  ResumeDue(realtime_, Time::realtimeSinceStartup);
  ResumeConditions();
  ResumeJoined();
}

void RoutineQueue::ResumeEndOfFrame() { ResumeList(endOfFrame_, false); }

void RoutineQueue::ResumeList(std::vector<Waiting>& list, bool holdThisFrame) {
  // Waits added while this runs go to `list` and are for the next pass.
  std::vector<Waiting> current = std::move(spare_);
  current.swap(list);
  // Waits from this frame go back first, ahead of those the resumed routines add.
  if (holdThisFrame) {
    for (auto& waiting : current) {
      if (waiting.frame == Time::frameCount) list.push_back(std::move(waiting));
    }
  }
  for (auto& waiting : current) {
    if (waiting.run) waiting.run->Wake(waiting.ticket);  // held ones were moved out
  }
  current.clear();
  spare_ = std::move(current);
}

void RoutineQueue::ResumeDue(WakeHeap<Timed>& heap, double now) {
  while (!heap.empty() && heap.top().wake <= now) {
    Timed timed = heap.Pop();
    if (timed.Stale()) continue;
    if (timed.frame == Time::frameCount) {
      held_.push_back(std::move(timed));
    } else {
      timed.run->Wake(timed.ticket);
    }
  }
  for (auto& timed : held_) heap.Push(std::move(timed));
  held_.clear();
}

void RoutineQueue::ResumeConditions() {
  // Conditions added while this runs go to `conditions_`, after this pass's survivors.
  std::vector<Conditional> current = std::move(conditionSpare_);
  current.swap(conditions_);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < current.size(); ++i) {
    Conditional& condition = current[i];
    if (condition.Stale()) continue;
    if (condition.frame != Time::frameCount && Check(condition)) continue;
    if (kept != i) current[kept] = std::move(condition);
    ++kept;
  }
  current.erase(current.begin() + static_cast<std::ptrdiff_t>(kept), current.end());
  current.insert(current.end(), std::make_move_iterator(conditions_.begin()),
                 std::make_move_iterator(conditions_.end()));
  conditions_.clear();
  conditionSpare_ = std::move(conditions_);
  conditions_ = std::move(current);
}

// Evaluates the predicate in its routine's owner scope; true when the wait is over.
bool RoutineQueue::Check(Conditional& condition) {
  bool value = false;
  if (!condition.run->Evaluate(condition.predicate, value)) return true;  // it threw or was stopped
  if (condition.Stale()) return true;
  if (value != condition.resumeWhen) return false;
  condition.run->Wake(condition.ticket);
  return true;
}

void RoutineQueue::ResumeJoined() {
  while (!joined_.empty()) {
    std::vector<Waiting> batch;
    batch.swap(joined_);
    for (auto& waiting : batch) waiting.run->Wake(waiting.ticket);
  }
}

void RoutineQueue::Clear() {
  // Stopping a routine readies the routines awaiting it: repeat until nothing waits.
  while (true) {
    std::vector<std::shared_ptr<RoutineRun>> runs;
    auto collect = [&runs](auto&& entries) {
      for (auto& entry : entries) runs.push_back(std::move(entry.run));
    };
    collect(std::exchange(nextFrame_, {}));
    collect(std::exchange(endOfFrame_, {}));
    collect(std::exchange(joined_, {}));
    collect(scaled_.TakeAll());
    collect(realtime_.TakeAll());
    collect(std::exchange(conditions_, {}));
    if (runs.empty()) return;
    for (auto& run : runs) run->Stop();
  }
}

}  // namespace engine::detail
