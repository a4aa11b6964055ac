#pragma once

#include "game/actors/IBulletWall.h"
#include "game/foundation/PoolItem.h"

// The collider block of one wall or water tile. Bullets pass water blocks.
class Obstacle : public PoolItem, public IBulletWall {
 public:
  bool isWater = false;
  bool isDestructible = false;

  bool isWater() const override { return isWater; }
  bool isStageExit() const override { return false; }
};
