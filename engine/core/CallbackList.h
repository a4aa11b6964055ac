#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/LogText.h"

namespace engine {

namespace detail {
// Runs fn; an exception is logged as coming from `what` ("a sceneLoaded listener") and goes no
// further.
template <class F>
void CallLogged(std::string_view what, F&& fn) {
  try {
    std::forward<F>(fn)();
  } catch (...) {
    Debug::LogError("Exception in " + std::string(what) + ": " + ExceptionText(std::current_exception()));
  }
}
}  // namespace detail

// An ordered list of listeners. Add returns an id for Remove; listeners added or removed while
// the list is being invoked take effect from the next invocation. A listener that throws is
// logged and the later ones still run.
template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  // `what` names one listener in the log: "a sceneLoaded listener".
  explicit CallbackList(std::string what = "a listener") : what_(std::move(what)) {}

  int Add(Callback callback) {
    entries_.push_back({nextId_, std::move(callback)});
    return nextId_++;
  }
  void Remove(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) detail::CallLogged(what_, [&] { e.callback(args...); });
  }

 private:
  struct Entry {
    int id;
    Callback callback;
  };
  std::string what_;
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace engine
