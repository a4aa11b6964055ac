#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectFwd.h"

namespace engine {

class Behaviour;

namespace detail {
struct InvokeCall;
}

// The delayed calls of one behaviour, by registered method name, on scaled time (Time::time).
// They run in the frame's delayed-call pass once due, keep running while the object is
// inactive or the behaviour disabled, and end when the behaviour is destroyed.
class InvokeSet {
 public:
  // The shortest repeating period: shorter ones are refused, so that a frame's catch-up ends.
  static constexpr float kMinimumPeriod = 0.001f;

  explicit InvokeSet(Behaviour& owner);
  ~InvokeSet();
  InvokeSet(const InvokeSet&) = delete;
  InvokeSet& operator=(const InvokeSet&) = delete;

  // Registering a name again replaces the method, pending calls included.
  void RegisterMethod(std::string name, std::function<void()> method);
  // Calls the method once `seconds` of scaled time have passed (at once if not positive).
  void Invoke(std::string_view name, float seconds);
  // Calls it after `first` seconds, then every `period` seconds (at least kMinimumPeriod).
  // The calls keep the period's rhythm: a frame longer than the period runs each call that
  // fell due in it.
  void InvokeRepeating(std::string_view name, float first, float period);
  // Runs the registered method now, inside the behaviour's OwnerScope (an exception it throws
  // is logged). False when no method has that name; nothing is logged then.
  bool CallMethod(std::string_view name);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // The frame's delayed-call pass: runs the calls that are due, by due time. Calls requested
  // during the pass wait for the next one.
  static void RunDueCalls();
  // Cancels every pending call of every behaviour.
  static void CancelEverything();

 private:
  using Method = std::function<void()>;

  void Schedule(std::string_view name, float first, float period, bool repeating);
  void Prune();

  std::shared_ptr<ObjectLife> life_;
  std::map<std::string, std::shared_ptr<const Method>, std::less<>> methods_;
  std::vector<std::shared_ptr<detail::InvokeCall>> calls_;
  std::size_t pruneAt_ = 8;
};

}  // namespace engine
