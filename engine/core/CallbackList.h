#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// An ordered list of listeners. Add returns an id for Remove; listeners added or removed while
// the list is being invoked take effect from the next invocation.
template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  int Add(Callback callback) {
    entries_.push_back({nextId_, std::move(callback)});
    return nextId_++;
  }
  void Remove(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) e.callback(args...);
  }

 private:
  struct Entry {
    int id;
    Callback callback;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace engine
