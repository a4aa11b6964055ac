#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class CollisionBody;

enum class ContactPhase { Enter, Stay, Exit };

struct ContactEvent {
  CollisionBody* a = nullptr;  // the body with the lower id
  CollisionBody* b = nullptr;
  ContactPhase phase = ContactPhase::Enter;
};

// Turns the overlapping pairs of successive steps into enter, stay and exit events.
// A body that leaves the world is forgotten without an exit, so it enters again when it
// comes back while still overlapping.
class ContactTracker {
 public:
  struct Pair {
    std::uint64_t key = 0;
    CollisionBody* a = nullptr;
    CollisionBody* b = nullptr;
  };

  static Pair MakePair(CollisionBody* first, CollisionBody* second);

  // `current` is this step's overlapping pairs, in any order and without duplicates; it is
  // taken over and handed back empty. Events come in pair order (lower id, then higher).
  const std::vector<ContactEvent>& Update(std::vector<Pair>& current);
  void Forget(const CollisionBody& body);

  const std::vector<Pair>& pairs() const { return previous_; }

 private:
  std::vector<Pair> previous_;
  std::vector<ContactEvent> events_;
};

}  // namespace engine
