#pragma once

#include "game/foundation/PoolItem.h"

// Base of every owner of a weapon: the mech, the enemies and the armed hazards. While CanShoot()
// is false the owner's weapons stand still, shot timer included.
class Shooter : public PoolItem {
 public:
  virtual bool CanShoot() { return true; }
};
