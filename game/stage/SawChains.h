#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/stage/Saw.h"

// Groups a stage's saw tiles into rails. Tiles are taken in list order and compared by their
// rounded differences: a tile joins every chain that accepts it (a vertical chain a tile next to
// one of its members along z, a horizontal chain one next to a member along x, a one-tile chain
// either, taking that direction); a tile no chain accepts starts a chain of its own.
class SawChains {
 public:
  static std::vector<Saw::SawData> Group(const std::vector<engine::Vector3>& points);
};
