#pragma once

#include "game/foundation/PoolBase.h"
#include "game/stage/ObstacleType.h"

// A fixed pool of one kind of static obstacle.
class ObstaclesPool : public PoolBase {
 public:
  ObstacleType obstacleType = ObstacleType::Unkown;
};
