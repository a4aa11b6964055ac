/*
 * Keeps entries sorted by order and then sequence, and lets the list change while it is being
 * walked. Each walk registers a Cursor; Insert shifts those cursors, and Remove leaves holes while
 * one exists. The last cursor to go compacts the list.
 */
#include "engine/core/BehaviourList.h"

#include <algorithm>
#include <utility>

namespace engine {

BehaviourList::Cursor::Cursor(BehaviourList& owner) : list(owner) { list.cursors_.push_back(this); }

BehaviourList::Cursor::~Cursor() {
  // Popping the back removes this cursor because walks nest, so the newest one ends first.
  list.cursors_.pop_back();
  if (list.cursors_.empty()) list.Compact();
}

std::vector<BehaviourList::Entry>::iterator BehaviourList::Find(int order, std::uint64_t sequence) {
  // Pairs compare by order first: (0, 7) comes before (1, 2).
  return std::lower_bound(entries_.begin(), entries_.end(), std::pair(order, sequence), [](const Entry& e, const auto& key) {
    return std::pair(e.order, e.sequence) < key;
  });
}

void BehaviourList::Insert(Behaviour& behaviour, int order, std::uint64_t sequence) {
  auto at = Find(order, sequence);
  if (at != entries_.end() && at->order == order && at->sequence == sequence) {
    if (!at->behaviour) --holes_;  // removed and back within one walk
    at->behaviour = &behaviour;
    return;
  }
  const auto index = static_cast<std::size_t>(at - entries_.begin());
  entries_.insert(at, Entry{order, sequence, &behaviour});
  // Keeps each walk on its current entry: with a cursor at 3, an insert at 1 moves that entry to
  // 4. Without the shift it would be visited twice.
  for (Cursor* cursor : cursors_)
    if (index <= cursor->index) ++cursor->index;
}

void BehaviourList::Remove(int order, std::uint64_t sequence) {
  auto at = Find(order, sequence);
  if (at == entries_.end() || at->order != order || at->sequence != sequence || !at->behaviour) return;
  if (cursors_.empty()) {
    entries_.erase(at);
    return;
  }
  at->behaviour = nullptr;
  ++holes_;
}

void BehaviourList::Compact() {
  if (holes_ == 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.behaviour == nullptr; });
  holes_ = 0;
}

void BehaviourList::Clear() {
  if (!cursors_.empty()) {
    for (Entry& e : entries_) e.behaviour = nullptr;
    // Counts older holes too, so size() gives 0 at once.
    holes_ = entries_.size();
    return;
  }
  entries_.clear();
  holes_ = 0;
}

}  // namespace engine
