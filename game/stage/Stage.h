#pragma once

#include "engine/math/Vector3.h"

// One generated stage of the run's window. The stage builder fills it; the run flow owns it.
class Stage {
 public:
  engine::Vector3 startPosition;  // where the bottom row lies
  engine::Vector3 endPosition;    // one tile beyond the exit; the next stage starts here
  bool isActive = false;          // the stage being played
};
