#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/foundation/PoolItem.h"

// One generated stage of the run's window. The stage builder fills it; the run flow owns it.
class Stage {
 public:
  Stage() { pooledItems.reserve(512); }

  engine::Vector3 startPosition;  // where the bottom row lies
  engine::Vector3 endPosition;    // one tile beyond the exit; the next stage starts here
  bool isActive = false;          // the stage being played
  // Every pooled object the stage shows: enemies, hazards, the gate, pickups, collider blocks.
  std::vector<engine::Ref<PoolItem>> pooledItems;
  bool hasPickups = false;  // an ability pickup is still placed
  bool hasCrate = false;    // a crate is still unbroken

  bool Holds(const PoolItem* item) const;
  // Activates, or deactivates, every hazard among the pooled items (the stage becomes the one
  // being played, or the player has left it).
  void ActivateHazards();
  void DeactivateHazards();
  // Hides and forgets the stage's ability pickups, refreshes the exits and ends the heal-room view.
  void HideAllPickups();
};
