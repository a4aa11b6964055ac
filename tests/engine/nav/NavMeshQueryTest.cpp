/*
 * Bakes small stages into navigation meshes and checks what sampling and path queries answer on
 * them, how meshes are added and removed, and which build input is refused. Floor triangles go
 * through the builder into NavMeshData, which takes part in queries only once AddNavMeshData has
 * returned an instance for it. The added meshes are global state that every query sees, so a test
 * that needs just one mesh to answer must remove the earlier ones first. Tests on StageQueries get
 * a ready stage, while those on the plain NavTest fixture bake their own.
 */
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavTestSupport.h"

namespace engine {
namespace {

using navtest::NavTest;

// Gives each test a newly baked stage that is already added, and keeps the data so that a test can
// also inspect the mesh itself.
class StageQueries : public NavTest {
 protected:
  void SetUp() override {
    // Overriding SetUp replaces the base version, so it has to be called explicitly, before
    // anything is baked.
    NavTest::SetUp();
    data_ = navtest::BakeStage();
    // A fatal failure here leaves SetUp before null data is added, and GoogleTest then skips the
    // test body.
    ASSERT_NE(data_, nullptr);
    instance_ = NavMesh::AddNavMeshData(data_);
  }

  std::shared_ptr<NavMeshData> data_;
  NavMeshDataInstance instance_;
};

struct SampleCase {
  const char* name;
  Vector3 point;
  float maxDistance;
  // One bit per area. The stage's floor has the bit of value 1, so a mask of 1 finds it and a mask
  // of 2 does not.
  int areaMask;
  bool hits;
  Vector3 expected;        // where the hit lands, when it hits and `exact`
  // False where the landing point depends on how the bake drew the mesh edge; such rows check the
  // distance, mask and normal but not the position.
  bool exact;
};

// The radii straddle the real distance. The wall tile at z = 9 has its face at 8.5 and the mesh
// starts about 0.4 before that, so the nearest floor is some 0.9 away: 0.5 misses and 1.5 hits. A
// negative or NaN radius must match nothing, even for a point lying on the floor.
TEST_F(StageQueries, SamplePositionFindsTheNearestFloorWithinTheRadius) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const SampleCase cases[] = {
      {"on the floor", {5, 0, 2}, 0.1f, NavMesh::AllAreas, true, {5, 0, 2}, true},
      {"above the floor, within", {5, 0.5f, 2}, 0.6f, NavMesh::AllAreas, true, {5, 0, 2}, true},
      {"above the floor, beyond", {5, 0.5f, 2}, 0.4f, NavMesh::AllAreas, false, {}, false},
      {"inside a wall tile, beyond", {4, 0, 9}, 0.5f, NavMesh::AllAreas, false, {}, false},
      {"inside a wall tile, within", {4, 0, 9}, 1.5f, NavMesh::AllAreas, true, {}, false},
      {"beside the stage, beyond", {-3, 0, 5}, 1.f, NavMesh::AllAreas, false, {}, false},
      {"beside the stage, within", {-3, 0, 5}, 4.f, NavMesh::AllAreas, true, {}, false},
      {"floor area in the mask", {5, 0, 2}, 0.1f, 1, true, {5, 0, 2}, true},
      {"floor area not in the mask", {5, 0, 2}, 0.1f, 2, false, {}, false},
      {"negative radius", {5, 0, 2}, -1.f, NavMesh::AllAreas, false, {}, false},
      {"radius not a number", {5, 0, 2}, nan, NavMesh::AllAreas, false, {}, false},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.areaMask), c.hits);
    EXPECT_EQ(hit.hit, c.hits);
    if (!c.hits) {
      // A miss also writes to the hit: its position becomes infinite, so a leftover position
      // cannot pass for a result.
      EXPECT_TRUE(std::isinf(hit.position.x));
      continue;
    }
    EXPECT_LE(hit.distance, c.maxDistance);
    // The distance is measured in 3D from the query point, height included.
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
    EXPECT_EQ(hit.mask, 1);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    if (c.exact) {
      EXPECT_NEAR(hit.position.x, c.expected.x, 1e-3f);
      EXPECT_NEAR(hit.position.y, c.expected.y, 1e-3f);
      EXPECT_NEAR(hit.position.z, c.expected.z, 1e-3f);
    }
  }
}

TEST_F(StageQueries, WalkableAreaKeepsTheAgentRadiusFromWalls) {
  // Straight below the wall across z = 9 (its face at z = 8.5) and beside the stage's left edge.
  struct Edge { const char* name; Vector3 probe; float Vector3::*axis; float face; };
  // Each row names the coordinate that runs across its edge as a pointer to member, so one loop
  // can measure both directions.
  const Edge edges[] = {
      {"wall face", {4, 0, 8.5f}, &Vector3::z, 8.5f},
      {"stage edge", {-0.5f, 0, 4}, &Vector3::x, -0.5f},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(e.probe, hit, 1.f, NavMesh::AllAreas));
    const float clearance = std::abs(hit.position.*e.axis - e.face);
    EXPECT_GE(clearance, NavMeshBuildSettings{}.agentRadius - 1e-3f);
    // The margin is baked in whole cells, so it may exceed the agent radius by up to one cell.
    EXPECT_LE(clearance, NavMeshBuildSettings{}.agentRadius + NavMeshBuildSettings{}.cellSize);
  }
}

// The least ground clearance of the mesh's outer edges (edges without a neighbouring polygon),
// sampled along each edge, where the nearest wall point is a face and where it is a corner.
struct EdgeClearance {
  // Both start at infinity so that the first sample replaces them; a face value that was never
  // measured would then fail the comparison in the test.
  float face = Mathf::Infinity;
  float corner = Mathf::Infinity;
};

// Reads the Detour tiles directly, because queries return single points and could miss a short
// stretch of edge that comes too close to a wall.
EdgeClearance MeasureOuterEdges(const NavMeshData& data) {
  constexpr int kSamples = 20;
  EdgeClearance least;
  const dtNavMesh& mesh = data.detourMesh();
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // The tile array has a fixed capacity, and a slot not in use has no header.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      for (int e = 0; e < poly.vertCount; ++e) {
        // Zero means nothing lies beyond the edge. Edges shared with another polygon, or leading
        // into a neighbouring tile, have a non-zero value and are no outer border.
        if (poly.neis[e] != 0) continue;
        // Vertices are stored as consecutive x, y, z floats, hence the factor 3.
        const float* a = &tile->verts[poly.verts[e] * 3];
        // The modulo joins the last vertex back to the first to close the polygon.
        const float* b = &tile->verts[poly.verts[(e + 1) % poly.vertCount] * 3];
        // Both ends are included, which makes 21 points per edge.
        for (int k = 0; k <= kSamples; ++k) {
          const float u = static_cast<float>(k) / kSamples;
          const navtest::WallDistance wall =
              navtest::NearestWall({a[0] + (b[0] - a[0]) * u, 0.f, a[2] + (b[2] - a[2]) * u});
          // The reference picks which minimum this sample can lower, keeping corners and faces
          // apart.
          float& slot = wall.atCorner ? least.corner : least.face;
          slot = std::min(slot, wall.distance);
        }
      }
    }
  }
  return least;
}

TEST_F(StageQueries, MeshEdgesKeepTheBakedClearanceFromWallFacesAndCorners) {
  // Wall faces on cell borders, on both sides of every wall, along the stage's edges and around
  // the pillars: whole cells of clearance (0.4), and no less at the walls' corners.
  const EdgeClearance least = MeasureOuterEdges(*data_);
  const NavMeshBuildSettings settings;
  // Rounds the radius up to whole cells. The small subtraction absorbs float error: a quotient of
  // 4.0000002 must count as 4 cells, not 5.
  const float cells = std::ceil(settings.agentRadius / settings.cellSize - 1e-4f) * settings.cellSize;
  EXPECT_NEAR(least.face, cells, 1e-3f);
  // Only a lower bound, since the clearance at corners may come out larger than at the faces.
  EXPECT_GE(least.corner, cells - 1e-3f);
}

TEST_F(StageQueries, PathGoesAroundTheWallThroughItsGap) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 5}, {2, 0, 12}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  // Start and end alone would be a straight line through the wall, so at least one turn is needed.
  ASSERT_GE(path.corners().size(), 3u);
  EXPECT_NEAR(path.corners().front().x, 2.f, 1e-3f);
  EXPECT_NEAR(path.corners().back().z, 12.f, 1e-3f);
  bool throughGap = false;
  // The path bends around the wall's end at about 0.4 from its faces, so near z = 8.1 and 9.9,
  // which a window of 1 around z = 9 still covers.
  for (Vector3 corner : path.corners()) throughGap |= corner.x > 8.5f && std::abs(corner.z - 9.f) < 1.f;
  EXPECT_TRUE(throughGap);
  // Out to the gap at x >= 9 and back: far longer than the straight 7 units.
  EXPECT_GT(path.length(), 16.f);
}

TEST_F(StageQueries, OneTileLaneStaysWalkable) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 16}, {5, 0, 32}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  // The straight distance from z = 16 to 32 is 16, so this also rules out a detour around the
  // lane.
  EXPECT_NEAR(path.length(), 16.f, 0.05f);
}

TEST_F(StageQueries, ClosedPocketGivesAPartialPathAndFarTargetsNone) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 2}, {1, 0, 38}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  EXPECT_GT(std::abs(path.corners().back().x - 1.f) + std::abs(path.corners().back().z - 38.f), 1.f);

  // The path object still holds the partial result from above; a failed search must clear it and
  // not leave old corners behind.
  EXPECT_FALSE(NavMesh::CalculatePath({5, 0, 2}, {30, 0, 5}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners().empty());
}

TEST_F(StageQueries, PartialPathsEndAtTheReachablePointNearestTheTarget) {
  // The pocket's east wall (x = 3, z 37..39) is 2.5 units from the target; the floor beyond it
  // starts at x = 3.9, level with the target.
  const Vector3 target{1, 0, 38};
  // The wall tile at x = 3 has its face at 3.5, and 0.4 of clearance gives 3.9.
  const Vector3 nearest{3.9f, 0, 38};
  // The starts lie on different sides of the pocket because the end must depend on the target, not
  // on where the search came from.
  for (Vector3 start : {Vector3(5, 0, 2), Vector3(8, 0, 37), Vector3(10, 0, 30), Vector3(1, 0, 33), Vector3(4, 0, 39)}) {
    SCOPED_TRACE(::testing::Message() << "from " << start.x << ", " << start.z);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(start, target, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(Vector3::Distance(path.corners().back(), nearest), 0.f, 1e-3f);
  }
}

TEST_F(NavTest, SeveralMeshesLiveAtOnceAndRemovedOnesLeaveEveryQuery) {
  auto first = navtest::BakeStage();
  // Shifted by 40 along z, so z = 42 lies on this stage and z = 2 only on the first.
  auto second = navtest::BakeStage({0, 0, 40});
  ASSERT_TRUE(first && second);
  NavMeshDataInstance a = NavMesh::AddNavMeshData(first);
  NavMeshDataInstance b = NavMesh::AddNavMeshData(second);
  ASSERT_TRUE(a.valid() && b.valid());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 2}, hit, 0.2f, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 42}, hit, 0.2f, NavMesh::AllAreas));

  NavMesh::RemoveNavMeshData(a);
  EXPECT_FALSE(a.valid());
  EXPECT_TRUE(b.valid());
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 2}, hit, 0.2f, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 42}, hit, 0.2f, NavMesh::AllAreas));
  NavMeshPath path;
  // With its mesh gone, the start has no surface to stand on, though the other mesh is still
  // there.
  EXPECT_FALSE(NavMesh::CalculatePath({5, 0, 2}, {5, 0, 5}, NavMesh::AllAreas, path));

  a.Remove();  // a second removal changes nothing
  EXPECT_TRUE(b.valid());
  // The same data may be added again, as a new instance.
  NavMeshDataInstance again = NavMesh::AddNavMeshData(first);
  // A new id keeps the stale handle a from referring to the mesh added later.
  EXPECT_NE(again.id, a.id);
  EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 2}, hit, 0.2f, NavMesh::AllAreas));
}

TEST_F(NavTest, EngineResetRemovesEveryMesh) {
  NavMeshDataInstance instance = NavMesh::AddNavMeshData(navtest::BakeStage());
  ASSERT_TRUE(instance.valid());
  Engine::Reset();
  // Reset is not given the handle, yet the handle must report that its mesh is gone.
  EXPECT_FALSE(instance.valid());
}

TEST_F(NavTest, SmallTilesAndOneThreadBakeTheSameWalkableStage) {
  NavMeshBuildSettings single;
  // Larger than the whole stage in cells, so everything fits into a single tile.
  single.tileSize = 1024;
  NavMeshBuildSettings tiled;
  tiled.tileSize = 16;
  tiled.maxThreads = 1;
  NavMeshBuildSettings tiledParallel = tiled;
  tiledParallel.maxThreads = 0;
  auto a = navtest::BakeStage({}, single);
  auto b = navtest::BakeStage({}, tiled);
  auto c = navtest::BakeStage({}, tiledParallel);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->tileCount(), 1);
  EXPECT_GT(b->tileCount(), 20);
  // These two differ only in maxThreads, which must not affect the result. The single-tile mesh is
  // left out because cutting at tile borders changes the polygons.
  EXPECT_EQ(b->polygonCount(), c->polygonCount());
  // Paths cross many tile borders on the tiled meshes.
  for (const auto& data : {a, b, c}) {
    // All three meshes cover the same place, so one left over from the previous round could answer
    // in place of the one under test.
    NavMesh::RemoveAllNavMeshData();
    NavMesh::AddNavMeshData(data);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 1}, {9, 0, 39}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners().back().z, 39.f, 1e-3f);
  }
}

TEST_F(NavTest, MeshLiesOnRaisedFloorAndOnRampsWithTheHeightMesh) {
  // A flat stage raised to y = 1.5: the surface lies on it, not a cell above.
  navtest::Floor raised = navtest::BuildFloor({".....", "....."}, {0, 1.5f, 0});
  NavMesh::AddNavMeshData(NavMeshBuilder::BuildNavMeshData({}, raised.vertices, raised.indices));
  NavMeshHit hit;
  // The probe is 1.5 above the surface, inside the radius of 2, so a hit has to come down onto the
  // floor.
  ASSERT_TRUE(NavMesh::SamplePosition({2, 3, 0.5f}, hit, 2.f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 1.5f, 1e-3f);
  NavMesh::RemoveAllNavMeshData();

  // A ramp rising 1 over 4 units (about 14 degrees), then a flat top at y = 1. Polygons may span
  // the crease, so the height mesh is what keeps the surface on the source.
  std::vector<Vector3> vertices = {{0, 0, 0}, {4, 0, 0}, {4, 1, 4}, {0, 1, 4}, {4, 1, 8}, {0, 1, 8}};
  // The first two triangles form the ramp and the last two the flat top; they share the edge at z
  // = 4.
  std::vector<int> indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
  NavMeshBuildSettings settings;
  settings.buildHeightMesh = true;
  NavMesh::AddNavMeshData(NavMeshBuilder::BuildNavMeshData(settings, vertices, indices));
  for (Vector3 probe : {Vector3(2, 3, 6), Vector3(2, 2, 2), Vector3(1, 1, 3.5f)}) {
    ASSERT_TRUE(NavMesh::SamplePosition(probe, hit, 3.f, NavMesh::AllAreas));
    // Uses the z of the hit, not of the probe, because the nearest point on a slope is not
    // straight below. At z = 2 the source is 0.5 high, and from z = 4 on it stays at 1.
    const float sourceHeight = std::min(hit.position.z / 4.f, 1.f);
    EXPECT_NEAR(hit.position.y, sourceHeight, settings.cellHeight) << "below " << probe.z;
  }
}

TEST_F(NavTest, BadInputIsRefusedWithALoggedError) {
  navtest::Floor floor = navtest::BuildFloor({"..."});
  // Starts from the default settings and changes one, so a refusal can only come from that change.
  auto withSettings = [](auto change) {
    NavMeshBuildSettings s;
    change(s);
    return s;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Vector3> badVertex = floor.vertices;
  badVertex[2].y = nan;
  // This triangle stands upright in the xy plane: valid geometry, but nothing to walk on.
  std::vector<Vector3> wallOnly = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  std::vector<Vector3> farFlung = {{0, 0, 0}, {1e6f, 0, 0}, {0, 0, 1e6f}};
  // Each triangle is fine alone; it is the 1000 units between them that need too many height
  // steps.
  std::vector<Vector3> twoStoreys = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1000, 0}, {1, 1000, 0}, {0, 1000, 1}};
  // The message is a fragment the logged error must contain, so a refusal for another reason fails
  // the case.
  struct Case {
    const char* name;
    NavMeshBuildSettings settings;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const char* message;
  };
  // In the last row cellHeight is changed but the message names agentHeight, because the agent's
  // height counted in such thin cells is what gets too large.
  const Case cases[] = {
      {"agent too wide", withSettings([](auto& s) { s.agentRadius = 0.5f; }), floor.vertices, floor.indices, "agentRadius"},
      {"zero cell size", withSettings([](auto& s) { s.cellSize = 0; }), floor.vertices, floor.indices, "cellSize"},
      {"vertical slope limit", withSettings([](auto& s) { s.maxSlope = 90; }), floor.vertices, floor.indices, "maxSlope"},
      {"tiny tiles", withSettings([](auto& s) { s.tileSize = 4; }), floor.vertices, floor.indices, "tileSize"},
      {"no triangles", {}, floor.vertices, {}, "no triangles"},
      {"ragged indices", {}, floor.vertices, {0, 1, 2, 3}, "multiple of 3"},
      {"index out of range", {}, floor.vertices, {0, 1, 99}, "out of range"},
      {"negative index", {}, floor.vertices, {0, -1, 2}, "out of range"},
      {"vertex not a number", {}, badVertex, floor.indices, "not a finite point"},
      {"only a wall", {}, wallOnly, {0, 1, 2}, "no walkable area"},
      {"far-flung floor", {}, farFlung, {0, 1, 2}, "too large"},
      {"floors far apart in height", {}, twoStoreys, {0, 1, 2, 3, 4, 5}, "cell heights"},
      {"agent tall in cells", withSettings([](auto& s) { s.cellHeight = 0.001f; }), floor.vertices, floor.indices, "agentHeight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps an earlier error from satisfying a later check.
    LogCapture log;
    EXPECT_EQ(NavMeshBuilder::BuildNavMeshData(c.settings, c.vertices, c.indices), nullptr);
    EXPECT_TRUE(log.Contains(c.message, LogLevel::Error));
  }
  LogCapture log;
  // Null data gives an invalid handle and a logged error, so the caller can test the result as
  // usual.
  EXPECT_FALSE(NavMesh::AddNavMeshData(nullptr).valid());
  EXPECT_TRUE(log.Contains("no mesh data", LogLevel::Error));
}

}  // namespace
}  // namespace engine
