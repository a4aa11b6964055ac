#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/CallbackList.h"

namespace engine {

// A list of listeners a widget calls (a button's onClick). Listeners added or removed while it
// is being invoked take effect from the next invocation.
template <class... Args>
class UIEvent {
 public:
  // `what` names one listener in the log when it throws ("a Button.onClick listener"); the
  // later listeners still run.
  explicit UIEvent(std::string what = "a UI event listener") : listeners_(std::move(what)) {}

  // Returns an id for RemoveListener.
  int AddListener(std::function<void(Args...)> listener) { return listeners_.Add(std::move(listener)); }
  void RemoveListener(int id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  bool empty() const { return listeners_.empty(); }
  void Invoke(Args... args) const { listeners_.Invoke(args...); }

 private:
  CallbackList<Args...> listeners_;
};

}  // namespace engine
