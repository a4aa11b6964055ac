/*
 * Walks the tiles once and tests each against the chains already begun. Continues reports a
 * direction and Group stores it, which fixes a one-tile chain's direction for good.
 */
#include "game/stage/SawChains.h"

#include <cstdlib>

#include "engine/math/Mathf.h"

namespace {

// The direction in which `tile` continues `chain`, or none when it does not.
SawDirection Continues(const Saw::SawData& chain, engine::Vector3 tile) {
  for (const engine::Vector3& member : chain.points) {
    const int dx = engine::Mathf::RoundToInt(tile.x - member.x);
    const int dz = engine::Mathf::RoundToInt(tile.z - member.z);
    // Exactly one step on one axis counts; diagonal neighbours and a repeat of the same tile do
    // not match that member.
    const bool alongZ = dx == 0 && std::abs(dz) == 1;
    const bool alongX = dz == 0 && std::abs(dx) == 1;
    if (alongZ && chain.direction != SawDirection::horizontal) return SawDirection::vertical;
    if (alongX && chain.direction != SawDirection::vertical) return SawDirection::horizontal;
  }
  return SawDirection::none;
}

}  // namespace

std::vector<Saw::SawData> SawChains::Group(const std::vector<engine::Vector3>& points) {
  std::vector<Saw::SawData> chains;
  for (const engine::Vector3& tile : points) {
    bool joined = false;
    const std::size_t existing = chains.size();
    for (std::size_t i = 0; i < existing; ++i) {
      const SawDirection direction = Continues(chains[i], tile);
      if (direction == SawDirection::none) continue;
      chains[i].direction = direction;
      chains[i].points.push_back(tile);
      // The loop goes on after a match, so a tile can belong to two rails. With (0,0), (1,0) and
      // (2,1) as x,z already placed, (2,0) extends the first chain along x and turns the second
      // vertical.
      joined = true;
    }
    if (!joined) chains.push_back({{tile}, SawDirection::none});
  }
  return chains;
}
