/*
 * Checks bake settings one by one and returns the message of the first rule broken, or an empty
 * string when all hold.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kMaxHeightCells = 1000.f;
// Counted in cells of floor area, so the largest minRegionArea shrinks with the square of
// cellSize.
constexpr float kMaxRegionCells = 1e8f;

// Rejects NaN and infinity as well as zero and negatives.
bool Positive(float value) { return std::isfinite(value) && value > 0.f; }

}  // namespace

std::string NavMeshBuildSettings::Validate() const {
  if (!Positive(cellSize)) return "cellSize must be a positive number";
  if (!Positive(cellHeight)) return "cellHeight must be a positive number";
  if (!std::isfinite(agentRadius) || agentRadius < 0.f || agentRadius > kMaxAgentRadius)
    return "agentRadius must lie in 0..0.3 so that one-tile lanes stay walkable";
  if (!Positive(agentHeight)) return "agentHeight must be a positive number";
  if (!std::isfinite(maxClimb) || maxClimb < 0.f) return "maxClimb must not be negative";
  // Both divisions rely on cellHeight having passed its check above. The defaults give 2 / 0.1 =
  // 20 and 0.4 / 0.1 = 4 cells.
  if (agentHeight / cellHeight > kMaxHeightCells || maxClimb / cellHeight > kMaxHeightCells)
    return "agentHeight and maxClimb must be at most 1000 cell heights";
  if (!std::isfinite(maxSlope) || maxSlope < 0.f || maxSlope >= 90.f)
    return "maxSlope must lie in 0..90 (exclusive)";
  if (tileSize < 16 || tileSize > 1024) return "tileSize must lie in 16..1024 cells";
  // Here too cellSize is known to be positive.
  if (!std::isfinite(minRegionArea) || minRegionArea < 0.f || minRegionArea / (cellSize * cellSize) > kMaxRegionCells)
    return "minRegionArea must lie in 0..1e8 cells";
  if (maxThreads < 0) return "maxThreads must not be negative";
  return {};
}

}  // namespace engine
