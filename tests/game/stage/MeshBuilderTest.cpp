#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "game/stage/meshes/Chunk.h"
#include "game/stage/meshes/CubeMeshBuilder.h"
#include "game/stage/meshes/PerlinMeshBuilder.h"
#include "game/stage/meshes/PlaneMeshBuilder.h"

using engine::Vector3;
using engine::Vector3Int;
using Gridwell::Chunk;

namespace {

std::shared_ptr<Chunk> MakeChunk(Vector3Int size, const std::vector<Vector3Int>& solid, Vector3Int pos = {}) {
  auto chunk = std::make_shared<Chunk>(pos, size);
  for (Vector3Int cell : solid) chunk->SetBlock(cell);
  return chunk;
}

// Runs the builder's worker part on this thread, then the hand-over.
template <class T>
std::shared_ptr<engine::Mesh> Build(const Chunk& chunk, std::shared_ptr<engine::Mesh> reuse = nullptr) {
  auto builder = std::make_shared<T>(chunk);
  builder->ThreadFunction();
  return builder->GetMesh(std::move(reuse));
}

TEST(ChunkTest, BlocksUseTheXThenYThenZLayout) {
  auto chunk = MakeChunk({2, 3, 4}, {{1, 2, 3}, {0, 1, 0}});
  ASSERT_EQ(chunk->blocks().size(), 24u);
  EXPECT_TRUE(chunk->blocks()[(1 * 3 + 2) * 4 + 3]);
  EXPECT_TRUE(chunk->blocks()[(0 * 3 + 1) * 4 + 0]);
  EXPECT_EQ(std::count(chunk->blocks().begin(), chunk->blocks().end(), true), 2);
  EXPECT_TRUE(chunk->GetBlock({1, 2, 3}));
  EXPECT_FALSE(chunk->GetBlock({1, 2, 2}));
}

TEST(ChunkTest, RefusesCellsOutsideAndBadSizes) {
  auto chunk = MakeChunk({2, 1, 2}, {});
  for (Vector3Int outside : {Vector3Int{2, 0, 0}, Vector3Int{0, 1, 0}, Vector3Int{-1, 0, 0}, Vector3Int{0, 0, 2}}) {
    engine::LogCapture log;
    chunk->SetBlock(outside);
    EXPECT_TRUE(log.Contains("outside the chunk", engine::LogLevel::Error));
  }
  EXPECT_EQ(std::count(chunk->blocks().begin(), chunk->blocks().end(), true), 0);
  for (Vector3Int bad : {Vector3Int{-1, 1, 1}, Vector3Int{4096, 4096, 2}}) {
    engine::LogCapture log;
    Chunk refused({}, bad);
    EXPECT_TRUE(log.Contains("the chunk is empty", engine::LogLevel::Error));
    EXPECT_EQ(refused.size(), Vector3Int::zero());
    EXPECT_TRUE(refused.blocks().empty());
  }
}

TEST(ChunkTest, WritingBlocksDuringABuildLeavesTheBuildersArrayAlone) {
  auto chunk = MakeChunk({2, 1, 1}, {{0, 0, 0}});
  Gridwell::CubeMeshBuilder builder(*chunk);  // shares the array, as a running build does
  chunk->SetBlock({1, 0, 0});
  EXPECT_TRUE(chunk->GetBlock({1, 0, 0}));
  EXPECT_FALSE((*builder.blocks)[1]);
  builder.ThreadFunction();
  EXPECT_EQ(builder.vertexIndex, 24);
}

TEST(CubeMeshBuilderTest, QuadCountsFollowTheExposedFaces) {
  struct Case {
    const char* name;
    Vector3Int size;
    std::vector<Vector3Int> solid;
    int quads;
  };
  const std::vector<Case> cases = {
      {"one cell", {1, 1, 1}, {{0, 0, 0}}, 6},
      {"side by side along x", {2, 1, 1}, {{0, 0, 0}, {1, 0, 0}}, 10},
      {"side by side along z", {1, 1, 2}, {{0, 0, 0}, {0, 0, 1}}, 10},
      {"stacked along y", {1, 2, 1}, {{0, 0, 0}, {0, 1, 0}}, 10},
      {"diagonal neighbours", {2, 1, 2}, {{0, 0, 0}, {1, 0, 1}}, 12},
      {"a full 3 x 1 x 3 block", {3, 1, 3}, {{0,0,0},{0,0,1},{0,0,2},{1,0,0},{1,0,1},{1,0,2},{2,0,0},{2,0,1},{2,0,2}}, 9 * 2 + 12},
      {"nothing solid", {3, 1, 3}, {}, 0},
  };
  for (const Case& c : cases) {
    auto chunk = MakeChunk(c.size, c.solid);
    auto mesh = Build<Gridwell::CubeMeshBuilder>(*chunk);
    ASSERT_NE(mesh, nullptr) << c.name;
    EXPECT_EQ(mesh->vertexCount(), 4 * c.quads) << c.name;
    EXPECT_EQ(mesh->triangles().size(), static_cast<std::size_t>(6 * c.quads)) << c.name;
    EXPECT_EQ(mesh->uv().size(), static_cast<std::size_t>(4 * c.quads)) << c.name;
  }
}

TEST(CubeMeshBuilderTest, SharedFacesAreNotDrawn) {
  auto mesh = Build<Gridwell::CubeMeshBuilder>(*MakeChunk({2, 1, 1}, {{0, 0, 0}, {1, 0, 0}}));
  // No quad lies in the inner plane x = 0.5 (the chunk's cells span -0.5..1.5).
  const auto& v = mesh->vertices();
  for (std::size_t q = 0; q < v.size(); q += 4) {
    const bool inner = v[q].x == 0.5f && v[q + 1].x == 0.5f && v[q + 2].x == 0.5f && v[q + 3].x == 0.5f;
    EXPECT_FALSE(inner) << "quad " << q / 4;
  }
}

TEST(CubeMeshBuilderTest, ATileIsAUnitBoxAroundItsPositionWithOutwardNormals) {
  auto mesh = Build<Gridwell::CubeMeshBuilder>(*MakeChunk({1, 1, 1}, {{0, 0, 0}}, {3, 2, 7}));
  ASSERT_EQ(mesh->vertexCount(), 24);
  EXPECT_EQ(mesh->bounds().min(), Vector3(2.5f, 2.f, 6.5f));
  EXPECT_EQ(mesh->bounds().max(), Vector3(3.5f, 3.f, 7.5f));
  const Vector3 centre(3.f, 2.5f, 7.f);
  std::map<std::pair<int, int>, int> axes;  // (axis, sign) -> vertices
  for (int i = 0; i < mesh->vertexCount(); ++i) {
    const Vector3 n = mesh->normals()[i];
    EXPECT_NEAR(n.magnitude(), 1.f, 1e-5f);
    EXPECT_GT(Vector3::Dot(n, mesh->vertices()[i] - centre), 0.f) << "vertex " << i;
    const int axis = std::abs(n.x) > 0.5f ? 0 : std::abs(n.y) > 0.5f ? 1 : 2;
    ++axes[{axis, n[axis] > 0 ? 1 : -1}];
  }
  EXPECT_EQ(axes.size(), 6u);  // four vertices facing each of the six directions
  for (const auto& [axis, count] : axes) EXPECT_EQ(count, 4);
}

TEST(PlaneMeshBuilderTest, DrawsOneFlatTopPerCellWithNothingAbove) {
  auto single = Build<Gridwell::PlaneMeshBuilder>(*MakeChunk({1, 1, 1}, {{0, 0, 0}}, {4, 0, 1}));
  ASSERT_EQ(single->vertexCount(), 4);
  EXPECT_EQ(single->triangles().size(), 6u);
  for (const Vector3& v : single->vertices()) EXPECT_EQ(v.y, 0.f);  // at the cell's floor
  for (const Vector3& n : single->normals()) EXPECT_EQ(n, Vector3::up());
  EXPECT_EQ(single->bounds().min(), Vector3(3.5f, 0.f, 0.5f));
  EXPECT_EQ(single->bounds().max(), Vector3(4.5f, 0.f, 1.5f));

  auto stacked = Build<Gridwell::PlaneMeshBuilder>(*MakeChunk({1, 2, 1}, {{0, 0, 0}, {0, 1, 0}}));
  ASSERT_EQ(stacked->vertexCount(), 4);  // only the upper cell has an open top
  for (const Vector3& v : stacked->vertices()) EXPECT_EQ(v.y, 1.f);
}

TEST(MeshBuilderTest, SwitchesTo32BitIndicesAbove65000Vertices) {
  for (auto [side, format] : {std::pair{127, engine::IndexFormat::UInt16}, {128, engine::IndexFormat::UInt32}}) {
    auto chunk = std::make_shared<Chunk>(Vector3Int{}, Vector3Int{side, 1, side});
    for (int x = 0; x < side; ++x)
      for (int z = 0; z < side; ++z) chunk->SetBlock({x, 0, z});
    auto mesh = Build<Gridwell::PlaneMeshBuilder>(*chunk);
    EXPECT_EQ(mesh->vertexCount(), 4 * side * side) << side;
    EXPECT_EQ(mesh->indexFormat(), format) << side;
  }
}

TEST(MeshBuilderTest, ReusesAndClearsTheMeshItIsGiven) {
  auto first = Build<Gridwell::CubeMeshBuilder>(*MakeChunk({2, 1, 1}, {{0, 0, 0}, {1, 0, 0}}));
  auto again = Build<Gridwell::CubeMeshBuilder>(*MakeChunk({1, 1, 1}, {{0, 0, 0}}), first);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->vertexCount(), 24);
  auto emptied = Build<Gridwell::CubeMeshBuilder>(*MakeChunk({1, 1, 1}, {}), first);
  EXPECT_EQ(emptied->vertexCount(), 0);
  EXPECT_TRUE(emptied->triangles().empty());
}

// Perlin tops: the expected height of a corner that is flat or raised.
float Height(Vector3 corner, bool raised) {
  return 0.05f + (raised ? 3.f * engine::Mathf::PerlinNoise(corner.x * 5.f, corner.z * 5.f) : 0.f);
}

// The four corners a, b, c, d of the quad of cell (x, z) in a chunk at the origin.
std::vector<Vector3> QuadCorners(int x, int z) {
  const float px = x - 0.5f, pz = z - 0.5f;
  return {{px, 0, pz}, {px + 1, 0, pz}, {px, 0, pz + 1}, {px + 1, 0, pz + 1}};
}

// Checks the quads in order: each cell's corners a, b, c, d flat or raised as listed.
void ExpectPerlinTops(const engine::Mesh& mesh, const std::vector<std::pair<Vector3Int, std::vector<bool>>>& quads) {
  ASSERT_EQ(mesh.vertexCount(), static_cast<int>(4 * quads.size()));
  for (std::size_t q = 0; q < quads.size(); ++q) {
    const auto& [cell, raised] = quads[q];
    const auto corners = QuadCorners(cell.x, cell.z);
    for (int k = 0; k < 4; ++k) {
      const Vector3 v = mesh.vertices()[4 * q + static_cast<std::size_t>(k)];
      EXPECT_EQ(v.x, corners[k].x) << "cell " << cell.x << "," << cell.z << " corner " << k;
      EXPECT_EQ(v.z, corners[k].z) << "cell " << cell.x << "," << cell.z << " corner " << k;
      EXPECT_FLOAT_EQ(v.y, Height(corners[k], raised[k])) << "cell " << cell.x << "," << cell.z << " corner " << k;
    }
  }
}

// Every point shared by two quads has one height: the surface has no seams.
void ExpectNoSeams(const engine::Mesh& mesh) {
  std::map<std::pair<float, float>, float> heights;
  for (const Vector3& v : mesh.vertices()) {
    auto [it, fresh] = heights.emplace(std::pair{v.x, v.z}, v.y);
    if (!fresh) {
      EXPECT_EQ(it->second, v.y) << v.x << "," << v.z;
    }
  }
}

TEST(PerlinMeshBuilderTest, ASingleCellIsFlat) {
  auto mesh = Build<Gridwell::PerlinMeshBuilder>(*MakeChunk({1, 1, 1}, {{0, 0, 0}}));
  ExpectPerlinTops(*mesh, {{{0, 0, 0}, {false, false, false, false}}});
}

TEST(PerlinMeshBuilderTest, ASolidSquareRaisesOnlyItsInnerCorners) {
  std::vector<Vector3Int> all;
  for (int x = 0; x < 3; ++x)
    for (int z = 0; z < 3; ++z) all.push_back({x, 0, z});
  auto mesh = Build<Gridwell::PerlinMeshBuilder>(*MakeChunk({3, 1, 3}, all));
  // Cells in index order (x, then z); corners a (-x -z), b (+x -z), c (-x +z), d (+x +z).
  ExpectPerlinTops(*mesh, {
                              {{0, 0, 0}, {false, false, false, true}},
                              {{0, 0, 1}, {false, true, false, true}},
                              {{0, 0, 2}, {false, true, false, false}},
                              {{1, 0, 0}, {false, false, true, true}},
                              {{1, 0, 1}, {true, true, true, true}},
                              {{1, 0, 2}, {true, true, false, false}},
                              {{2, 0, 0}, {false, false, true, false}},
                              {{2, 0, 1}, {true, false, true, false}},
                              {{2, 0, 2}, {true, false, false, false}},
                          });
  ExpectNoSeams(*mesh);
}

// CheckCorner tests the cell's index in the block array, not its coordinates: a corner past the
// end of a row reads the first cell of the next row.
TEST(PerlinMeshBuilderTest, CheckCornerTestsTheCellsIndex) {
  // Indices (x * 1 + y) * 2 + z: (0,0,0) 0, (0,0,1) 1, (1,0,0) 2 (the only empty cell), (1,0,1) 3.
  const auto chunk = MakeChunk({2, 1, 2}, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}});
  const Gridwell::PerlinMeshBuilder builder(*chunk);
  const std::vector<std::pair<Vector3Int, bool>> cases = {
      {{1, 0, 0}, true},    // inside and empty
      {{0, 0, 0}, false},   // inside and solid
      {{0, 0, 2}, true},    // z past its row: index 2, the empty cell
      {{2, 0, -2}, true},   // x past the chunk, z before it: index 2 again
      {{-1, 0, 3}, false},  // index 1, solid
      {{0, 0, -1}, false},  // index -1
      {{1, 0, 2}, false},   // index 4, past the array
  };
  for (const auto& [cell, empty] : cases) {
    EXPECT_EQ(builder.CheckCorner(cell.x, cell.y, cell.z), empty) << cell.x << "," << cell.y << "," << cell.z;
  }
}

TEST(PerlinMeshBuilderTest, TheInnerCornerOfAnLStaysFlat) {
  auto mesh = Build<Gridwell::PerlinMeshBuilder>(*MakeChunk({2, 1, 2}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));
  ExpectPerlinTops(*mesh, {
                              {{0, 0, 0}, {false, false, false, false}},
                              {{0, 0, 1}, {false, false, false, false}},
                              {{1, 0, 0}, {false, false, false, false}},
                          });
  // A larger L keeps its inner corner flat while its arms roll.
  std::vector<Vector3Int> cells;
  for (int i = 0; i < 4; ++i) cells.insert(cells.end(), {{i, 0, 0}, {i, 0, 1}, {0, 0, i}, {1, 0, i}});
  auto big = Build<Gridwell::PerlinMeshBuilder>(*MakeChunk({4, 1, 4}, cells));
  ExpectNoSeams(*big);
  for (const Vector3& v : big->vertices())
    if (v.x == 1.5f && v.z == 1.5f) {
      EXPECT_FLOAT_EQ(v.y, 0.05f);
    }
}

}  // namespace
