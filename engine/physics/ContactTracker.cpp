/*
 * Sorts this step's pairs by key and merges them with the sorted pairs kept from the step before:
 * a key in the old list alone is an exit, in the new list alone an enter, in both a stay.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/CollisionBody.h"

namespace engine {

ContactTracker::Pair ContactTracker::MakePair(CollisionBody* first, CollisionBody* second) {
  if (second->id() < first->id()) std::swap(first, second);
  // The lower id fills the high 32 bits, so ids 7 and 3 give the same key as 3 and 7, and sorting
  // by key orders by lower id, then higher.
  return {(std::uint64_t{first->id()} << 32) | second->id(), first, second};
}

const std::vector<ContactEvent>& ContactTracker::Update(std::vector<Pair>& current) {
  std::sort(current.begin(), current.end(),
            [](const Pair& l, const Pair& r) { return l.key < r.key; });
  events_.clear();
  auto before = previous_.begin();
  auto now = current.begin();
  while (before != previous_.end() || now != current.end()) {
    if (now == current.end() || (before != previous_.end() && before->key < now->key)) {
      events_.push_back({before->a, before->b, ContactPhase::Exit});
      ++before;
    } else if (before == previous_.end() || now->key < before->key) {
      events_.push_back({now->a, now->b, ContactPhase::Enter});
      ++now;
    } else {
      events_.push_back({now->a, now->b, ContactPhase::Stay});
      ++before;
      ++now;
    }
  }
  // The sorted list becomes the next step's baseline, and the caller gets the old buffer back to
  // refill.
  previous_.swap(current);
  current.clear();
  return events_;
}

void ContactTracker::Forget(const CollisionBody& body) {
  // Erasing keeps the remaining pairs in order, which the merge in Update relies on.
  std::erase_if(previous_, [&](const Pair& p) { return p.a == &body || p.b == &body; });
}

}  // namespace engine
