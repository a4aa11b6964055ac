#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// Behaviours in update order (executionOrder, then creation), walked in place: no copy per walk.
// An entry inserted during a walk is reached when it lands after the walk's position; a removed
// one is left as a hole (never reached) until the last walk ends. Walks may nest.
class BehaviourList {
 public:
  void Insert(Behaviour& behaviour, int order, std::uint64_t sequence);
  // Nothing happens when the list does not hold that entry.
  void Remove(int order, std::uint64_t sequence);
  void Clear();
  std::size_t size() const { return entries_.size() - holes_; }

  // fn(Behaviour&) for every entry reached, in order, leaving out those made at or after
  // `madeBefore` (a sequence number).
  template <class F>
  void Walk(std::uint64_t madeBefore, F&& fn) {
    Cursor cursor(*this);
    for (std::size_t& i = cursor.index; i < entries_.size(); ++i) {
      Behaviour* b = entries_[i].behaviour;
      if (b && entries_[i].sequence < madeBefore) fn(*b);
    }
  }

 private:
  struct Entry {
    int order;
    std::uint64_t sequence;
    Behaviour* behaviour;  // null: a hole left by a removal during a walk
  };
  // The position of one walk; inserts before it move it on.
  struct Cursor {
    explicit Cursor(BehaviourList& list);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    BehaviourList& list;
    std::size_t index = 0;
  };

  std::vector<Entry>::iterator Find(int order, std::uint64_t sequence);
  void Compact();

  std::vector<Entry> entries_;
  std::vector<Cursor*> cursors_;
  std::size_t holes_ = 0;
};

}  // namespace engine
