#pragma once

#include "game/actors/IBulletWall.h"
#include "game/foundation/PoolItem.h"

// The collider block of one wall or water tile. Bullets pass water blocks (the water flag is
// read through the bullets' isWater()).
class Obstacle : public PoolItem, public IBulletWall {
 public:
  bool water = false;
  bool isDestructible = false;

  bool isWater() const override { return water; }
  bool isStageExit() const override { return false; }
};
