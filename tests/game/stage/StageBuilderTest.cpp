/*
 * Builds stages from small character maps and compares the result with positions, counts and log
 * lines worked out by hand. The tests follow a stage through its life: the image is accepted or
 * refused, its pixels become edges, enemies, hazards, rails and water, then colliders and
 * navigation come with activation and go again with deactivation. The mountain tests feed corridor
 * edges to the generator directly. What is shown lives in shared pools, so tests that build
 * repeatedly hide or deactivate the earlier result first. The last test builds the shipped images
 * with the shipped pools.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMesh.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/HazardTemplates.h"
#include "game/scenes/StagePoolsLayout.h"
#include "game/stage/StageImageFile.h"
#include "game/stage/SawChains.h"
#include "tests/game/stage/StageSceneFixture.h"

namespace {

using engine::Vector2Int;
using engine::Vector3;
using stagetest::StageScene;

// The turn about the vertical axis, from where the item's forward points.
float Yaw(const PoolItem* item) {
  // atan2(x, z) gives 0 for +z and 90 for +x. The result lies between -180 and 180, so callers
  // pass it through Turn before comparing.
  const Vector3 f = item->transform().rotation() * Vector3::forward();
  return std::atan2(f.x, f.z) * 180.f / 3.14159265f;
}

// Counts log entries that contain the text, not occurrences, which lets a test tell "logged once"
// from "logged for each tile".
int Lines(const engine::LogCapture& log, const std::string& text) {
  const auto entries = log.entries();
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [&](const engine::LogEntry& e) { return e.message.find(text) != std::string::npos; }));
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// The yaw in [0, 360).
float Turn(float degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 by adding a full turn, while
  // 450 becomes 90.
  const float t = std::fmod(degrees, 360.f);
  return t < 0.f ? t + 360.f : t;
}

// Adds nothing to StageScene; it gives these tests their own suite name, since TEST_F takes the
// suite's name from the fixture class.
class StageBuilderTest : public StageScene {};

// --- Corridor edges -----------------------------------------------------------------------------

struct EdgeCase {
  const char* what;
  std::vector<std::string> rows;  // top row first
  std::vector<Vector2Int> edges;  // stored per row, bottom row first
  Vector2Int xLimits;
  bool horizontal;
};

// An edge lies one tile outside the outermost tile that counts. In the 12-wide maps column c is at
// x = c - 6, so walls in columns 3 and 9 stand at -3 and 3 and give {-4, 4}. An exit at x = -5
// reaches five tiles further, to -10, and so gives -11. A blank bottom row has no previous row and
// falls back on the image's sides, {-7, 6}.
TEST_F(StageBuilderTest, EachImageRowWritesTheCorridorEdgesOfItsWorldRow) {
  const std::vector<EdgeCase> cases = {
      {"an 11-wide image is vertical: its edges start at the image's sides and only widen",
       {".....E.....", "#.........#", "..........."},
       {{-6, 6}, {-6, 6}, {-6, 6}},
       {-5, 5},
       false},
      {"an exit widens its row to five tiles on each side of it",
       {"E..........", "...........", "..........."},
       {{-6, 6}, {-6, 6}, {-11, 6}},
       {-10, 5},
       false},
      {"a 12-wide image is horizontal: its edges come from its non-white pixels alone",
       {"......E.....", "...#.....#..", "#..........#"},
       {{-7, 6}, {-4, 4}, {-6, 6}},
       {-6, 5},
       true},
      {"a blank row of a wide image takes the previous row's edges",
       {"......E.....", "............", "..#......#..", "............"},
       {{-7, 6}, {-5, 4}, {-5, 4}, {-6, 6}},
       {-6, 5},
       true},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts at the same z and so writes the same row keys; rows left from a taller
    // case would spoil the size check.
    flow->stageEdges.clear();
    auto stage = Build(c.rows);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->isHorizontal, c.horizontal);
    EXPECT_EQ(stage->xLimits, c.xLimits);
    ASSERT_EQ(flow->stageEdges.size(), c.edges.size());
    // Rows are keyed by world z. The default start is z = -1, so the bottom row of the map is key
    // -1 and the next one 0.
    for (std::size_t row = 0; row < c.edges.size(); ++row)
      EXPECT_EQ(flow->stageEdges.at(-1 + static_cast<int>(row)), c.edges[row]) << "row " << row;
    stage->Deactivate();
  }
}

// The start is the centre of the bottom row: in a 5-wide map column c lies at x = 10 + c - 2, so
// the wall in column 0 is at 8 and the water in column 4 at 12. The exit is in the third row, z =
// 22, and the next stage starts one tile further, at 23. The width is half the tile count, 2.5 for
// 5 tiles.
TEST_F(StageBuilderTest, TheTilesLieFromTheStartAlongXAndZAndTheNextStageStartsBeyondTheExit) {
  auto stage = Build({"..E..", "#...~", "....."}, {10.f, 0.f, 20.f}, "room");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->name, "room");
  EXPECT_EQ(stage->stageNumber, 3);
  EXPECT_FLOAT_EQ(stage->width, 2.5f);
  EXPECT_FALSE(stage->isActive);
  EXPECT_EQ(stage->obstaclePos, (std::vector<Vector3>{{8.f, 0.f, 21.f}}));
  EXPECT_EQ(stage->waterPos, (std::vector<Vector3>{{12.f, 0.f, 21.f}}));
  EXPECT_EQ(stage->endPosition, (Vector3{10.f, 0.f, 23.f}));
  auto* gate = dynamic_cast<stagetest::TestGate*>(stage->exit.get());
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->number, 3);
  EXPECT_EQ(gate->transform().position(), (Vector3{10.f, 0.f, 22.f}));
  EXPECT_TRUE(stage->Holds(gate));
  EXPECT_TRUE(ShownOf(ObstacleType::Obstacle).empty()) << "collider blocks wait for the run flow";
}

// --- Pixel rules ---------------------------------------------------------------------------------

TEST_F(StageBuilderTest, TheFirstMatchingRuleWinsForEachPixel) {
  // With both meanings on one colour, the 'h' pixel must become an enemy and must not appear in
  // obstaclePos, which is checked below to hold only the hazard's tile.
  textures->colorObstacle = stagetest::kHardA;  // the enemy kind's colour is also the wall's
  auto stage = Build({"..E..", "ss.x.", "h.b.c", "..+.."});
  ASSERT_NE(stage, nullptr);

  ASSERT_EQ(stage->enemyList.size(), 1u) << "an enemy's colour wins over the legend";
  EXPECT_EQ(stage->enemyList[0]->transform().position(), (Vector3{-2.f, 0.f, 0.f}));

  const auto saws = ShownHazards<Saw>();
  // The two 's' tiles lie at x = -2 and -1, so they merge into one rail of width 2 centred on
  // -1.5.
  ASSERT_EQ(saws.size(), 1u) << "the saw colour makes rail tiles, not one saw hazard per tile";
  EXPECT_EQ(saws[0]->width, 2.f);
  EXPECT_EQ(saws[0]->transform().position(), (Vector3{-1.5f, 0.f, 1.f}));

  const auto blocks = ShownHazards<Destructible>();
  std::vector<Destructible*> plain;
  // Crate derives from Destructible, so the shown crate is in this list as well and has to be
  // filtered out before counting the plain block.
  std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(plain), [](auto* b) { return !dynamic_cast<Crate*>(b); });
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0]->transform().position(), (Vector3{0.f, 0.f, 0.f}));
  EXPECT_EQ(stage->obstaclePos, (std::vector<Vector3>{{0.f, 0.f, 0.f}})) << "a hazard on a wall block is also a wall tile";
  EXPECT_EQ(ShownHazards<Spikes>().size(), 1u);
  EXPECT_TRUE(stage->hasCrate);
  EXPECT_TRUE(stage->hasPickups);
  EXPECT_EQ(ShownOf(ObstacleType::Obstacle_pickup).size(), 1u);
  for (PoolItem* item : {static_cast<PoolItem*>(plain[0]), static_cast<PoolItem*>(saws[0])})
    EXPECT_TRUE(stage->Holds(item));
}

// The 'b' is in column 3 of the third row from the bottom. Chunk cells count from the stage's
// lower left corner at (-3, 0, -1), so cell {3, 0, 2} is world position (0, 0, 1), the point
// sampled below as the block.
TEST_F(StageBuilderTest, AHazardOnAWallBlockIsPartOfTheWallMeshAndOffTheNavigationMesh) {
  auto stage = Build({"...E...", ".......", ".......", "...b...", ".......", "......."});
  ASSERT_NE(stage, nullptr);
  const auto meshes = Shown<ProceduralMesh>(textures->obstacleMesh->pool);
  ASSERT_EQ(meshes.size(), 1u);
  ASSERT_NE(meshes[0]->chunk, nullptr);
  EXPECT_TRUE(meshes[0]->chunk->GetBlock({3, 0, 2}));
  EXPECT_FALSE(meshes[0]->chunk->GetBlock({3, 0, 1}));
  EXPECT_EQ(meshes[0]->chunk->position(), (engine::Vector3Int{-3, 0, -1}));

  stage->Activate();
  ASSERT_TRUE(stage->navMesh.added());
  engine::NavMeshHit hit;
  const Vector3 floor{0.f, 0.f, 3.f};
  const Vector3 block{0.f, 0.f, 1.f};
  // The search radius of 0.2 is less than half a tile, so a sample at the block's centre cannot
  // succeed by finding the floor beside it.
  EXPECT_TRUE(engine::NavMesh::SamplePosition(floor, hit, 0.2f, engine::NavMesh::AllAreas));
  EXPECT_FALSE(engine::NavMesh::SamplePosition(block, hit, 0.2f, engine::NavMesh::AllAreas));
  stage->Deactivate();
  EXPECT_FALSE(stage->navMesh.added());
  // The same floor point that was found while the stage was active must now fail, which proves the
  // navigation data went with the stage.
  EXPECT_FALSE(engine::NavMesh::SamplePosition(floor, hit, 0.2f, engine::NavMesh::AllAreas));
}

TEST_F(StageBuilderTest, AnUnclaimedColourIsMarkedAndReportedWithItsPositionCountedFromOne) {
  engine::LogCapture log;
  auto stage = Build({"..E..", ".....", "..Z.."}, {0.f, 0.f, -1.f}, "odd");
  ASSERT_NE(stage, nullptr) << "the build goes on";
  // The pixel is in column 2 of the bottom row counted from zero, hence coords(3,1). Rows are
  // counted from the bottom, as in the world.
  EXPECT_TRUE(log.Contains("invalid color RGBA(1, 2, 3, 255) coords(3,1) file:odd"));
  const auto shown = Shown<UnkownPixel>(markers->pool);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->transform().position(), (Vector3{0.f, 0.f, -1.f}));
  EXPECT_NE(stage->exit, nullptr);
}

// The colour belongs to a known enemy kind, so it is no invalid pixel: neither the colour message
// nor a marker may appear. Two tiles of the kind still give one log line.
TEST_F(StageBuilderTest, AnEnemyKindWithoutItsTemplateIsLoggedOnceAndItsTilesStayEmpty) {
  engine::LogCapture log;
  auto stage = Build({"..E..", "n...n", "....."});
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->enemyList.empty());
  EXPECT_EQ(Lines(log, "no enemy of the kind \"NoTemplate\" could be placed"), 1);
  EXPECT_FALSE(log.Contains("invalid color"));
  EXPECT_TRUE(Shown<UnkownPixel>(markers->pool).empty());
}

// --- Random enemies -----------------------------------------------------------------------------

TEST_F(StageBuilderTest, FewRandomEnemiesAreHardOnesAndManyAreEasyOnes) {
  // The number of '?' tiles in the whole map picks the difficulty: two give hard kinds, three
  // Medium and four Easy.
  struct Case {
    std::string row;
    std::set<std::string> kinds;
  };
  const std::vector<Case> cases = {{"?...?", {"HardA", "HardB"}}, {"??..?", {"Medium"}}, {"??.??", {"Easy"}}};
  // The kinds are drawn at random, so the generator is seeded and each map built six times; one
  // lucky draw would prove little.
  engine::Random::InitState(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    for (int build = 0; build < 6; ++build) {
      auto stage = Build({"..E..", c.row});
      ASSERT_NE(stage, nullptr);
      const auto expected = static_cast<std::size_t>(std::count(c.row.begin(), c.row.end(), '?'));
      ASSERT_EQ(stage->enemyList.size(), expected);
      for (const auto& enemy : stage->enemyList) EXPECT_TRUE(c.kinds.contains(enemy->enemyData().name()));
      stage->Deactivate();
    }
  }
}

// The run's generator must give the same sequence whatever is built. A second generator with the
// same seed shows what the next number should be; if the build had drawn even once from the run's
// generator, the two would no longer agree.
TEST_F(StageBuilderTest, RandomEnemyDrawsLeaveTheRunsSeededGeneratorAlone) {
  Ferrovane::Json::GameSecurity security;
  security.randomSeed = 99;
  PlayerProfile::gameSecurity.emplace(security);
  Ferrovane::Utils::RandomNumberGenerator fresh(99);
  auto stage = Build({"..E..", "??.??"});
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->enemyList.size(), 4u);
  EXPECT_EQ(PlayerProfile::gameSecurity->random.NextRange(0, 1000000), fresh.NextRange(0, 1000000));
}

TEST_F(StageBuilderTest, ARandomEnemyWithoutACandidateKindIsLoggedAndLeftOut) {
  // Three '?' tiles ask for Medium, and a maxCount of 0 removes its only candidate. Each tile then
  // logs its own failure, which makes three lines.
  for (const auto& data : enemies->enemyData)
    if (data->name() == "Medium") data->maxCount = 0;
  engine::LogCapture log;
  auto stage = Build({"..E..", "?.?.?"});
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->enemyList.empty());
  EXPECT_EQ(Lines(log, "could not add any candidate, all limits exceeded!"), 3);
  // A fully zero colour, with alpha 0 too, is the answer for "no candidate".
  EXPECT_EQ(textures->GetRandomEnemyType(EnemyDifficulty::Medium), (engine::Color32{0, 0, 0, 0}));
}

// --- Saw rails ----------------------------------------------------------------------------------

TEST(SawChainsTest, TilesJoinTheChainsThatContinueThemInTheirDirection) {
  struct Case {
    const char* what;
    std::vector<Vector3> tiles;
    std::vector<std::pair<std::size_t, SawDirection>> chains;  // size and direction
  };
  const std::vector<Case> cases = {
      {"an L: the first two tiles fix the direction, the tile across it starts its own chain",
       {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
       {{2, SawDirection::horizontal}, {1, SawDirection::none}}},
      {"two tiles three columns apart are two one-tile chains", {{0, 0, 0}, {3, 0, 0}},
       {{1, SawDirection::none}, {1, SawDirection::none}}},
      {"a column is one vertical chain", {{4, 0, 1}, {4, 0, 2}, {4, 0, 3}}, {{3, SawDirection::vertical}}},
      {"a tile between two chains joins both", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}},
       {{2, SawDirection::horizontal}, {2, SawDirection::horizontal}}},
      {"a vertical chain refuses a tile beside it", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}},
       {{2, SawDirection::vertical}, {1, SawDirection::none}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto chains = SawChains::Group(c.tiles);
    ASSERT_EQ(chains.size(), c.chains.size());
    // The expected list is compared by position, so the chains have to come out in the order in
    // which their first tiles arrive.
    for (std::size_t i = 0; i < chains.size(); ++i) {
      EXPECT_EQ(chains[i].points.size(), c.chains[i].first) << "chain " << i;
      EXPECT_EQ(chains[i].direction, c.chains[i].second) << "chain " << i;
    }
  }
}

TEST_F(StageBuilderTest, EachSawChainBecomesOneRailAtItsCentreTurnedByItsDirection) {
  auto stage = Build({"..E..", "s...s", "s....", "s....", "s.ss."});
  ASSERT_NE(stage, nullptr);
  // The rails are found by width because pool order says nothing about which chain they came from.
  // This works only while the three widths differ, as a second rail of the same width would
  // replace the first.
  std::map<float, Saw*> byWidth;
  for (Saw* saw : ShownHazards<Saw>()) byWidth[saw->width] = saw;
  ASSERT_EQ(byWidth.size(), 3u);
  ASSERT_TRUE(byWidth.contains(1.f) && byWidth.contains(2.f) && byWidth.contains(4.f)) << "widths 1, 2 and 4";
  // The left column is vertical, the bottom run horizontal, the lone tile stands alone.
  EXPECT_EQ(byWidth[4.f]->transform().position(), (Vector3{-2.f, 0.f, 0.5f}));
  EXPECT_TRUE(Near(Turn(Yaw(byWidth[4.f])), 90.f));
  EXPECT_EQ(byWidth[2.f]->transform().position(), (Vector3{0.5f, 0.f, -1.f}));
  EXPECT_TRUE(Near(Turn(Yaw(byWidth[2.f])), 0.f));
  EXPECT_EQ(byWidth[1.f]->transform().position(), (Vector3{2.f, 0.f, 2.f}));
  EXPECT_TRUE(Near(Turn(Yaw(byWidth[1.f])), 90.f)) << "a one-tile rail is turned like a vertical one";
  for (const auto& [width, saw] : byWidth) EXPECT_TRUE(stage->Holds(saw));
}

// The fixture's hazards are replaced by a set built without a saw kind. Losing the rail must not
// stop the build: the spikes in the same map and the exit still have to be there.
TEST_F(StageBuilderTest, WithoutASawKindTheRailIsSkippedWithALogAndTheStageStillBuilds) {
  engine::Destroy(&hazards->gameObject());
  engine::Engine::Step(1.f / 60.f);
  hazards = BuildHazards(false);
  engine::Engine::Step(1.f / 60.f);
  engine::LogCapture log;
  auto stage = Build({"..E..", ".ss..", "....x"});
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(log.Contains("no saw kind of the colour 52,52,52,255; the rail of 2 tiles"));
  EXPECT_TRUE(ShownHazards<Saw>().empty());
  EXPECT_EQ(ShownHazards<Spikes>().size(), 1u);
  EXPECT_NE(stage->exit, nullptr);
}

// --- Water edges --------------------------------------------------------------------------------

TEST_F(StageBuilderTest, EveryOpenSideOfAWaterTileGetsAnEdgeTurnedTowardsIt) {
  // Only sides that do not touch other water count. One tile has 4, two in a row have 6 because
  // the shared side drops out on both, and a block of 3 by 2 has 10. A multiset is used since the
  // same yaw turns up once for each tile along a side.
  struct Case {
    std::vector<std::string> rows;
    std::multiset<float> yaws;
  };
  const std::vector<Case> cases = {
      {{"..E..", "..~..", "....."}, {180.f, 90.f, 270.f, 0.f}},
      {{"..E..", ".~~..", "....."}, {180.f, 90.f, 0.f, 180.f, 270.f, 0.f}},
      {{"..E..", ".~~~.", ".~~~.", "....."}, {180.f, 180.f, 180.f, 0.f, 0.f, 0.f, 90.f, 90.f, 270.f, 270.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[1]);
    // Edges are not among the items the stage holds, so Deactivate does not hide them. Without
    // this call the edges of the previous case would be counted again.
    obstacles->pools.at(ObstacleType::Water_edge)->HideAll();
    auto stage = Build(c.rows);
    ASSERT_NE(stage, nullptr);
    std::multiset<float> yaws;
    for (PoolItem* edge : ShownOf(ObstacleType::Water_edge)) {
      // Rounding to whole degrees makes the floating point angles usable as keys in an exact
      // comparison.
      yaws.insert(std::round(Turn(Yaw(edge))));
      const Vector3 at = edge->transform().position();
      EXPECT_NE(std::find(stage->waterPos.begin(), stage->waterPos.end(), at), stage->waterPos.end()) << "on a water tile";
    }
    EXPECT_EQ(yaws, c.yaws);
    EXPECT_FALSE(stage->Holds(ShownOf(ObstacleType::Water_edge)[0])) << "edges are not the stage's";
    stage->Deactivate();
  }
}

// --- Images the builder refuses -----------------------------------------------------------------

TEST_F(StageBuilderTest, AnImageWithoutExactlyOneExitInItsTopRowIsRefusedWithNothingShown) {
  struct Case {
    const char* what;
    StageImage image;
    const char* reason;
  };
  // A default image has no size and no pixels. It has no exit either, yet the size is the reason
  // expected, so the size is checked before the exits.
  StageImage empty;
  empty.name = "empty";
  StageImage torn = stagetest::Map({"..E..", "....."}, "torn");
  // A 5 x 2 map needs 10 pixels; dropping the last one leaves 9 while width and height still claim
  // 10.
  torn.pixels.pop_back();
  const std::vector<Case> cases = {
      {"no exit", stagetest::Map({".....", "....."}, "closed"), "has 0 exit tiles"},
      {"two exits", stagetest::Map({".E.E.", "....."}, "twice"), "has 2 exit tiles"},
      {"an exit below the top row", stagetest::Map({".....", "..E.."}, "low"), "has its exit below its top row"},
      {"no pixels", empty, "is 0 x 0 tiles"},
      {"too few pixels", torn, "has 9 pixels for 5 x 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    EXPECT_EQ(textures->GenerateFromImage(c.image, 4, Vector3{0.f, 0.f, -1.f}, false), nullptr);
    EXPECT_TRUE(log.Contains("stage 4 is not built: the stage image \"" + c.image.name + "\" " + c.reason)) << c.reason;
    // The refusal comes before anything is written: no edge row and no gate may be left over,
    // since no stage exists that could take them away again.
    EXPECT_TRUE(flow->stageEdges.empty());
    EXPECT_TRUE(ShownOf(ObstacleType::Obstacle_exit).empty());
  }
}

TEST_F(StageBuilderTest, AStageWithoutAnImageIsNotBuiltAndSaysSo) {
  textures->initialStage = nullptr;
  engine::LogCapture log;
  // With true as the last argument the initial image is used instead of a drawn one. The number
  // passed in is kept, as the 6 further down shows.
  EXPECT_EQ(textures->GenerateFromImage(0, {0.f, 0.f, -1.f}, true), nullptr);
  EXPECT_TRUE(log.Contains("StageTextures: stage 0 has no image; it is not built"));

  textures->initialStage = std::make_shared<const StageImage>(stagetest::Map({"..E..", "....."}, "initial"));
  auto stage = textures->GenerateFromImage(6, {0.f, 0.f, -1.f}, true);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->name, "initial");
  EXPECT_EQ(stage->stageNumber, 6);
  EXPECT_FALSE(stage->isBoss);
}

// --- The stage in the window --------------------------------------------------------------------

TEST_F(StageBuilderTest, CollidersOfTheFirstRowComeAheadAndActivatePlacesOnlyTheRest) {
  auto stage = Build({"..E..", "#.~.#", "#~..."});
  ASSERT_NE(stage, nullptr);
  stage->EnableFirstColliderLayer();
  EXPECT_EQ(stage->obstacleIndex, 1);
  EXPECT_EQ(stage->waterIndex, 1);
  EXPECT_EQ(ShownOf(ObstacleType::Obstacle).size(), 1u);
  EXPECT_EQ(ShownOf(ObstacleType::Obstacle_water).size(), 1u);

  stage->Activate();
  EXPECT_TRUE(stage->isActive);
  EXPECT_EQ(ShownOf(ObstacleType::Obstacle).size(), 3u);
  EXPECT_EQ(ShownOf(ObstacleType::Obstacle_water).size(), 2u);
  std::set<std::pair<float, float>> walls;
  for (PoolItem* block : ShownOf(ObstacleType::Obstacle)) walls.insert({block->transform().position().x, block->transform().position().z});
  EXPECT_EQ(walls, (std::set<std::pair<float, float>>{{-2.f, -1.f}, {-2.f, 0.f}, {2.f, 0.f}}));
}

// Follows one item shared by two stages and one enemy that its stage has let go. Deactivate takes
// the stages that stay and spares what they also hold, so the shared gate is hidden only when the
// second stage goes too.
TEST_F(StageBuilderTest, DeactivateHidesOnlyWhatNoRemainingStageAlsoShows) {
  auto first = Build({"..E..", "x...h"});
  auto second = Build({"..E..", "....h"}, {0.f, 0.f, 1.f});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  PoolItem* shared = first->exit.get();
  second->pooledItems.emplace_back(shared);  // a pool item handed on to the newer stage
  // Pixels are handled from the bottom left, so the spikes in column 0 are the first item taken
  // from a pool; the assertion below guards that assumption.
  PoolItem* spikes = first->pooledItems.front().get();
  ASSERT_NE(dynamic_cast<Spikes*>(spikes), nullptr);

  // This only empties the list. The enemy stays on screen, and since the stage no longer knows it,
  // the later Deactivate cannot hide it.
  first->ClearEnemies();
  EXPECT_TRUE(first->enemyList.empty());
  EXPECT_EQ(ShownEnemies().size(), 2u) << "cleared enemies stay shown";
  first->Deactivate({second.get()});
  EXPECT_FALSE(spikes->active());
  EXPECT_TRUE(shared->active());
  EXPECT_TRUE(first->pooledItems.empty());
  second->Deactivate();
  EXPECT_FALSE(shared->active());
  EXPECT_EQ(ShownEnemies().size(), 1u) << "the first stage's enemy was forgotten, not hidden";
}

// --- Mountains ----------------------------------------------------------------------------------

class MountainGeneratorTest : public StageScene {
 protected:
  // Each band consists of two meshes, one on either side of the corridor, so counts taken from
  // this list are twice the number of bands.
  std::vector<ProceduralMesh*> Bands() const { return Shown<ProceduralMesh>(mountains->meshes->pool); }
};

// Starting from -10 with bands ten rows long, a band is added while lastPosz + 10 is below the
// limit. A limit of 25 gives bands at -10, 0 and 10. A limit of 30 adds nothing because 30 is not
// below 30, while 31 adds one more. lastPosz is where the next band starts, so repeated calls
// continue instead of building the same rows twice.
TEST_F(MountainGeneratorTest, BandsAreAddedUntilTheyReachTheLimit) {
  MountainGenerator::Edges edges;
  for (int z = -10; z <= 40; ++z) edges[z] = {-6, 6};
  mountains->Spawn(edges, 25);
  EXPECT_EQ(mountains->lastPosz, 20) << "20 + 10 is not below 25";
  std::multiset<int> starts;
  for (ProceduralMesh* band : Bands()) starts.insert(band->chunk->position().z);
  EXPECT_EQ(starts, (std::multiset<int>{-10, -10, 0, 0, 10, 10}));
  mountains->Spawn(edges, 30);
  EXPECT_EQ(Bands().size(), 6u);
  mountains->Spawn(edges, 31);
  EXPECT_EQ(Bands().size(), 8u);
  EXPECT_EQ(mountains->lastPosz, 30);
  mountains->HideAll();
  EXPECT_EQ(mountains->lastPosz, -10);
  EXPECT_TRUE(Bands().empty());
}

// A chunk is one box, so it is placed by the edge that reaches furthest into the corridor and the
// other rows are cut back from there. On the left, width 5 ending at -2 starts at -6; row 0 has
// its edge at -3, so column -2 stays empty. On the right the box starts at 2 and row 1 is solid
// only from its edge at 4.
TEST_F(MountainGeneratorTest, ABandsInnerFacesFollowTheEdgesAndRowsWithoutEdgesAreFilled) {
  mountains->chunkLength = 4;
  mountains->chunkWidth = 5;
  mountains->lastPosz = 0;
  MountainGenerator::Edges edges{{0, {-3, 3}}, {1, {-2, 4}}, {2, {-4, 2}}};
  mountains->Spawn(edges, 5);
  const auto bands = Bands();
  ASSERT_EQ(bands.size(), 2u);
  // The pool does not promise which side comes first, so the left one is recognised by its
  // negative x.
  const auto* left = bands[0]->chunk->position().x < 0 ? bands[0]->chunk.get() : bands[1]->chunk.get();
  const auto* right = left == bands[0]->chunk.get() ? bands[1]->chunk.get() : bands[0]->chunk.get();
  // L = the largest left edge (-2), R = the smallest right edge (2).
  EXPECT_EQ(left->position(), (engine::Vector3Int{-6, 0, 0}));
  EXPECT_EQ(right->position(), (engine::Vector3Int{2, 0, 0}));
  auto solidColumns = [](const Gridwell::Chunk& chunk, int z) {
    std::vector<int> columns;
    for (int x = 0; x < chunk.size().x; ++x)
      if (chunk.GetBlock({x, 0, z})) columns.push_back(chunk.position().x + x);
    return columns;
  };
  EXPECT_EQ(solidColumns(*left, 0), (std::vector<int>{-6, -5, -4, -3}));
  EXPECT_EQ(solidColumns(*left, 1), (std::vector<int>{-6, -5, -4, -3, -2}));
  EXPECT_EQ(solidColumns(*left, 2), (std::vector<int>{-6, -5, -4}));
  EXPECT_EQ(solidColumns(*left, 3), (std::vector<int>{-6, -5, -4, -3, -2})) << "a row without edges is filled";
  EXPECT_EQ(solidColumns(*right, 0), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(solidColumns(*right, 1), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(solidColumns(*right, 2), (std::vector<int>{2, 3, 4, 5, 6}));
}

// A band's place comes from the edges of its rows, so with no such row there is nothing to place
// it by. The band at -10 is left out, but lastPosz still moves past it, otherwise the loop would
// never get to the rows that do have edges. The band at 0 is built because its rows from 5 on have
// edges.
TEST_F(MountainGeneratorTest, ABandWithoutAnyEdgeRowIsSkipped) {
  MountainGenerator::Edges edges;
  for (int z = 5; z <= 25; ++z) edges[z] = {-6, 6};
  mountains->Spawn(edges, 25);
  EXPECT_EQ(mountains->lastPosz, 20);
  std::multiset<int> starts;
  for (ProceduralMesh* band : Bands()) {
    starts.insert(band->chunk->position().z);
    EXPECT_GT(band->chunk->position().x, -100) << "no band comes from the integers' far end";
  }
  EXPECT_EQ(starts, (std::multiset<int>{0, 0, 10, 10})) << "rows -10..0 hold no edge row";
}

// Spawn removes rows from the map it is given. Of the 14 rows from -1 to 12, the six before the
// active stage's start at z = 5 are dropped and eight remain; row 5 itself stays.
TEST_F(MountainGeneratorTest, RowsBehindTheActiveStageAreForgotten) {
  auto stage = std::make_unique<Stage>();
  stage->startPosition = {0.f, 0.f, 5.f};
  stage->isActive = true;
  flow->stages.push_back(std::move(stage));
  MountainGenerator::Edges edges;
  for (int z = -1; z <= 12; ++z) edges[z] = {-6, 6};
  mountains->Spawn(edges, 12);
  EXPECT_EQ(edges.size(), 8u);
  EXPECT_FALSE(edges.contains(4));
  EXPECT_TRUE(edges.contains(5));
}

TEST_F(MountainGeneratorTest, ChunkSidesBelowOneBuildNothing) {
  // With a length of 0 the position would never move towards the limit and the loop would not end,
  // so Spawn has to stop before it begins.
  mountains->chunkLength = 0;
  MountainGenerator::Edges edges{{0, {-6, 6}}};
  engine::LogCapture log;
  mountains->Spawn(edges, 100);
  EXPECT_TRUE(log.Contains("both sides must be at least 1"));
  EXPECT_TRUE(Bands().empty());
  EXPECT_EQ(mountains->lastPosz, -10);
}

// --- The shipped images with the shipped pools ----------------------------------------------------

namespace shipped {

class ShippedStagesBuildTest : public testing::Test {
 protected:
  // Both sets of templates are registered before the managers and pools are built. The hazards and
  // the pools take the same shipped layout, so the test runs with the pool sizes of the game.
  void SetUp() override {
    StageScene::Reset();
    engine::Resources::SetRoot({});
    game::RegisterAssetTemplates();
    game::RegisterHazardTemplates(StagePoolsLayout::Shipped());
    engine::LogCapture quiet;
    flow = engine::GameObject::Create("StageManager")->AddComponent<StageManager>();
    game::BuildEnemiesManager();
    game::BuildStagePools(StagePoolsLayout::Shipped());
    textures = engine::GameObject::Create("StageTextures")->AddComponent<StageTextures>();
    textures->obstacleMesh = StageScene::MeshPool("WallMeshes", MeshType::cube);
    textures->waterMesh = StageScene::MeshPool("WaterMeshes", MeshType::plane);
    // Gives an unclaimed colour a marker to show, so such a pixel ends in the failed check for
    // "invalid color".
    StageScene::FixedPool<UnknownPool, UnkownPixel>("Unknown", 8);
    engine::Engine::Step(1.f / 60.f);
  }
  void TearDown() override { StageScene::Reset(); }

  StageManager* flow = nullptr;
  StageTextures* textures = nullptr;
};

// Every shipped image, built one after the other as a run's window would hold them: each claims
// all its pixels, writes sane edges and starts where the previous one ended.
TEST_F(ShippedStagesBuildTest, EveryShippedImageBuildsInARowOfStages) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(StageImageFile::folder()))
    if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  std::vector<std::unique_ptr<Stage>> window;
  Vector3 start{0.f, 0.f, -1.f};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto image = StageImageFile::Load(name);
    ASSERT_NE(image, nullptr);
    engine::LogCapture log;
    auto stage = textures->GenerateFromImage(*image, 1, start, false);
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(log.Contains("invalid color"));
    // Each image row is one unit of z, so a stage ends exactly its height beyond its start.
    EXPECT_EQ(stage->endPosition.z, start.z + static_cast<float>(image->height));
    EXPECT_EQ(stage->endPosition.x, start.x) << "the exit is centred";
    // Every row of the stage needs an entry, with the left edge below the right one. The bound of
    // 300 catches numbers far outside any sensible corridor, such as a starting value that no
    // pixel ever replaced.
    for (int z = static_cast<int>(start.z); z < static_cast<int>(stage->endPosition.z); ++z) {
      ASSERT_TRUE(flow->stageEdges.contains(z)) << "row " << z;
      const Vector2Int edge = flow->stageEdges.at(z);
      EXPECT_LT(edge.x, edge.y) << "row " << z;
      EXPECT_LT(std::abs(edge.x) + std::abs(edge.y), 300) << "row " << z;
    }
    // The next image starts at this one's end, so its rows get new keys in stageEdges and do not
    // overwrite earlier ones.
    start = stage->endPosition;
    window.push_back(std::move(stage));
    if (window.size() > 3) {
      // Three stages stay in the window. The oldest is deactivated before it is erased, so that
      // its items go back to the pools; otherwise pools of the shipped size would have to serve
      // every image at once.
      window.front()->Deactivate();
      window.erase(window.begin());
    }
  }
}

}  // namespace shipped

}  // namespace
