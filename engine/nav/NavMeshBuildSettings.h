#pragma once

#include <string>

namespace engine {

// How a navigation mesh is baked. Lengths in world units, angles in degrees.
// The walkable area is the floor shrunk by agentRadius (rounded up to whole cells), so with
// the defaults a corridor one unit wide keeps a lane of at least one cell.
struct NavMeshBuildSettings {
  static constexpr float kMaxAgentRadius = 0.3f;

  float cellSize = 0.2f;     // width of a voxel
  float cellHeight = 0.1f;   // height of a voxel
  float agentRadius = 0.3f;  // at most kMaxAgentRadius
  float agentHeight = 2.f;   // free height needed above the floor
  float maxClimb = 0.4f;     // step height an agent walks up
  float maxSlope = 45.f;     // steepest walkable floor
  int tileSize = 64;         // cells per side of a mesh tile
  float minRegionArea = 0.f; // islands smaller than this (square units) are dropped
  bool buildHeightMesh = false;  // sample a detail mesh for uneven floors
  int maxThreads = 0;        // tiles baked at once; 0: one per hardware thread

  // Empty when the settings can be baked, else what is wrong with them.
  std::string Validate() const;
};

}  // namespace engine
