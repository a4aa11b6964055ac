#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

namespace navtest {

// Floor triangles of a tile map: one quad per free tile ('.'), wall tiles ('#') left out.
// Tile (x, z) is one unit square centred on origin + (x, 0, z); the last row is z = 0.
struct Floor {
  std::vector<engine::Vector3> vertices;
  std::vector<int> indices;
};

inline Floor BuildFloor(const std::vector<std::string>& rowsTopDown, engine::Vector3 origin = {}) {
  Floor floor;
  const int rows = static_cast<int>(rowsTopDown.size());
  for (int z = 0; z < rows; ++z) {
    const std::string& row = rowsTopDown[rows - 1 - z];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      if (row[x] != '.') continue;
      const int base = static_cast<int>(floor.vertices.size());
      const engine::Vector3 c = origin + engine::Vector3(float(x), 0.f, float(z));
      floor.vertices.push_back(c + engine::Vector3(-0.5f, 0.f, -0.5f));
      floor.vertices.push_back(c + engine::Vector3(0.5f, 0.f, -0.5f));
      floor.vertices.push_back(c + engine::Vector3(0.5f, 0.f, 0.5f));
      floor.vertices.push_back(c + engine::Vector3(-0.5f, 0.f, 0.5f));
      floor.indices.insert(floor.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  return floor;
}

// The 11 x 40 test stage, top row z = 39:
//  - z 0..8 open; a wall across z = 9 with a gap at x = 9..10;
//  - two pillars at z = 14; a one-tile lane at x = 5 through z = 19..29;
//  - a wall across z = 35 with a gap at x = 10, above it a pocket (x 0..2, z 37..39)
//    closed off by walls.
inline const std::vector<std::string>& StageMap() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> r;
    for (int i = 0; i < 3; ++i) r.push_back("...#.......");  // z 39..37
    r.push_back("####.......");                              // z 36
    r.push_back("##########.");                              // z 35
    for (int i = 0; i < 5; ++i) r.push_back("...........");  // z 34..30
    for (int i = 0; i < 11; ++i) r.push_back("#####.#####"); // z 29..19
    for (int i = 0; i < 4; ++i) r.push_back("...........");  // z 18..15
    r.push_back("...#...#...");                              // z 14
    for (int i = 0; i < 4; ++i) r.push_back("...........");  // z 13..10
    r.push_back("#########..");                              // z 9
    for (int i = 0; i < 9; ++i) r.push_back("...........");  // z 8..0
    return r;
  }();
  return rows;
}

// Ground distance from `p` to the nearest wall tile of the stage map or to the stage's edge,
// and whether that nearest point is a wall tile's corner (rather than a face).
struct WallDistance {
  float distance;
  bool atCorner;
};

inline WallDistance NearestWall(engine::Vector3 p, engine::Vector3 origin = {}) {
  const std::vector<std::string>& rows = StageMap();
  const int depth = static_cast<int>(rows.size());
  const float x = p.x - origin.x, z = p.z - origin.z;
  const int width = static_cast<int>(rows[0].size());
  WallDistance best{std::min({x + 0.5f, width - 0.5f - x, z + 0.5f, depth - 0.5f - z}), false};
  for (int tz = 0; tz < depth; ++tz)
    for (int tx = 0; tx < width; ++tx) {
      if (rows[depth - 1 - tz][tx] != '#') continue;
      const float dx = std::max(std::abs(x - tx) - 0.5f, 0.f);
      const float dz = std::max(std::abs(z - tz) - 0.5f, 0.f);
      const bool inside = std::abs(x - tx) < 0.5f && std::abs(z - tz) < 0.5f;
      const float distance = inside ? -1.f : std::sqrt(dx * dx + dz * dz);
      if (distance < best.distance || (distance == best.distance && best.atCorner))
        best = {distance, dx > 0.f && dz > 0.f};
    }
  return best;
}

inline float WallClearance(engine::Vector3 p, engine::Vector3 origin = {}) { return NearestWall(p, origin).distance; }

inline std::shared_ptr<engine::NavMeshData> BakeStage(engine::Vector3 origin = {},
                                                      const engine::NavMeshBuildSettings& settings = {}) {
  Floor floor = BuildFloor(StageMap(), origin);
  return engine::NavMeshBuilder::BuildNavMeshData(settings, floor.vertices, floor.indices);
}

// Starts and ends every test with a clean engine and no navigation meshes.
class NavTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    engine::Engine::Reset();
    engine::NavMesh::RemoveAllNavMeshData();
  }
};

}  // namespace navtest
