/*
 * Runs registered methods by name once Time::time reaches their wake time, either once or
 * repeatedly. Schedule creates a shared InvokeCall and puts it both in the set's own list and in
 * one process-wide queue; RunDueCalls takes out what is due and Run calls the method. Cancelling
 * clears the shared pending flag, and the queue entry is dropped when it comes up. The destructor
 * cancels whatever is left, so no queued call reaches into a method table that is gone.
 */
#include "engine/core/Invoke.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/LogText.h"
#include "engine/core/Object.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/Time.h"
#include "engine/core/WakeHeap.h"

namespace engine {

namespace detail {
// One pending Invoke or InvokeRepeating.
struct InvokeCall {
  std::string name;
  // Points to the table slot and not to the function, so registering the name again changes what
  // calls already pending will run.
  const std::shared_ptr<const std::function<void()>>* method;  // slot in the owning set's table
  std::shared_ptr<ObjectLife> owner;
  double period = 0.0;
  bool repeating = false;
  bool pending = true;  // false once cancelled, or once a one-off call has run
};
}  // namespace detail

namespace {
using detail::InvokeCall;

struct DueCall {
  double wake = 0.0;
  std::uint64_t seq = 0;
  std::shared_ptr<InvokeCall> call;
  bool repeat = false;  // a repeating call's next occurrence, not a new request
  bool Stale() const { return !call->pending; }
};

detail::WakeHeap<DueCall>& Queue() {
  static auto* queue = new detail::WakeHeap<DueCall>;
  return *queue;
}

void Run(const std::shared_ptr<InvokeCall>& call, double due) {
  if (call->owner && !call->owner->alive()) {
    call->pending = false;
    return;
  }
  // Cleared before the call, so inside a one-off method IsInvoking is false for it and the method
  // can schedule itself anew.
  if (!call->repeating) call->pending = false;
  auto method = *call->method;  // keeps the method alive if it re-registers itself
  {
    OwnerScope scope(call->owner);
    try {
      (*method)();
    } catch (...) {
      Debug::LogError("Invoke \"" + call->name + "\" of \"" + detail::OwnerName(call->owner) +
                      "\" threw: " + detail::ExceptionText(std::current_exception()));
    }
  }
  // The next wake counts from the due time, not from the current time, so late frames cause no
  // drift. With period 0.25 and first wake 0.25, a frame reaching time 1.0 runs the call four
  // times and queues 1.25. A method that throws still repeats; one that cancels itself does not.
  if (call->repeating && call->pending) Queue().Push(DueCall{due + call->period, 0, call, true});
}
}  // namespace

InvokeSet::InvokeSet(Behaviour& owner) : life_(owner.life()) {}

InvokeSet::~InvokeSet() { CancelInvoke(); }

void InvokeSet::RegisterMethod(std::string name, std::function<void()> method) {
  methods_[std::move(name)] = std::make_shared<const Method>(std::move(method));
}

void InvokeSet::Invoke(std::string_view name, float seconds) { Schedule(name, seconds, 0.f, false); }

void InvokeSet::InvokeRepeating(std::string_view name, float first, float period) {
  // The negated comparison also rejects NaN. A period of zero would requeue the call at the same
  // wake time and keep RunDueCalls in its loop.
  if (!(period >= kMinimumPeriod)) {
    Debug::LogError("InvokeRepeating \"" + std::string(name) + "\" of \"" + detail::OwnerName(life_) +
                    "\": the period must be at least " + std::to_string(kMinimumPeriod) + " s; nothing scheduled");
    return;
  }
  Schedule(name, first, period, true);
}

void InvokeSet::Schedule(std::string_view name, float first, float period, bool repeating) {
  auto method = methods_.find(name);
  if (method == methods_.end()) {
    Debug::LogError("Invoke: \"" + std::string(name) + "\" is not a registered method of \"" +
                    detail::OwnerName(life_) + "\"; nothing scheduled");
    return;
  }
  if (std::isnan(first)) {
    Debug::LogError("Invoke \"" + std::string(name) + "\": the delay is not a number; nothing scheduled");
    return;
  }
  if (calls_.size() >= pruneAt_) Prune();
  auto call = std::make_shared<InvokeCall>(
      InvokeCall{method->first, &method->second, life_, static_cast<double>(period), repeating, true});
  calls_.push_back(call);
  // Zero and negative delays both mean due at the current time.
  const double delay = first > 0.f ? static_cast<double>(first) : 0.0;
  Queue().Push(DueCall{Time::time + delay, 0, std::move(call), false});
}

// Calls the method at once, without the queue. The result tells only whether the name is
// registered: it is true even when the method threw.
bool InvokeSet::CallMethod(std::string_view name) {
  auto found = methods_.find(name);
  if (found == methods_.end()) return false;
  auto method = found->second;  // keeps the method alive if it re-registers itself
  OwnerScope scope(life_);
  try {
    (*method)();
  } catch (...) {
    Debug::LogError("Method \"" + std::string(name) + "\" of \"" + detail::OwnerName(life_) +
                    "\" threw: " + detail::ExceptionText(std::current_exception()));
  }
  return true;
}

void InvokeSet::CancelInvoke() {
  for (auto& call : calls_) call->pending = false;
  calls_.clear();
}

// Cancelled entries stay in calls_ until Prune, so the list can be walked here without erasing.
void InvokeSet::CancelInvoke(std::string_view name) {
  for (auto& call : calls_) {
    if (call->name == name) call->pending = false;
  }
}

bool InvokeSet::IsInvoking(std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [name](const auto& call) { return call->pending && call->name == name; });
}

bool InvokeSet::IsInvoking() const {
  return std::any_of(calls_.begin(), calls_.end(), [](const auto& call) { return call->pending; });
}

// The threshold doubles with the live calls, which keeps pruning rare: 20 left means the next
// prune at 40, and 3 left means 8.
void InvokeSet::Prune() {
  std::erase_if(calls_, [](const auto& call) { return !call->pending; });
  pruneAt_ = std::max<std::size_t>(8, calls_.size() * 2);
}

void InvokeSet::RunDueCalls() {
  auto& queue = Queue();
  const std::uint64_t passStart = queue.nextSeq();
  std::vector<DueCall> later;
  while (!queue.empty() && queue.top().wake <= Time::time) {
    DueCall due = queue.Pop();
    if (due.Stale()) continue;
    // A call requested during this pass waits for the next one, even with no delay; otherwise a
    // method that invokes itself with delay 0 would never let the loop end. Repeats are exempt so
    // they can catch up.
    if (!due.repeat && due.seq >= passStart) {
      later.push_back(std::move(due));
      continue;
    }
    Run(due.call, due.wake);
  }
  // Put back only after the loop, since pushing them earlier would make them come up again at
  // once.
  for (auto& due : later) queue.Push(std::move(due));
}

// The sets still hold these calls in their lists, so clearing the flag is what makes IsInvoking
// false there.
void InvokeSet::CancelEverything() {
  for (auto& due : Queue().TakeAll()) due.call->pending = false;
}

}  // namespace engine
