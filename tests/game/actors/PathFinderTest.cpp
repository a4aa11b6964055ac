/*
 * Checks that stage floors become a navigation mesh and that enemies walk on it towards the mech.
 * Floor tiles go through Bake on a worker, and the result can be queried only between Add and
 * Remove. Chase sets up the usual scene in that order: mesh live, mech and game present, then a
 * walker created and activated. The movement tests step the engine for a bounded time and judge by
 * the distance that is left.
 */
#include "game/actors/enemies/PathFinder.h"

#include <gtest/gtest.h>

#include "game/actors/enemies/StageNavMesh.h"
#include "game/stage/StageImage.h"
#include "game/stage/StageLegend.h"
#include "tests/game/actors/EnemyFixtures.h"

namespace {

using actors_test::TestEnemy;
using engine::Vector2Int;
using engine::Vector3;

// A walking kind: it lets the path finder steer it all the time.
class Walker : public TestEnemy {
 public:
  void Awake() override {
    // Set before the base Awake, so the flag is already on when the enemy prepares itself.
    usePathFinding = true;
    TestEnemy::Awake();
  }
};

class PathFinderTest : public actors_test::EnemyTest {
 protected:
  // An 11 x 20 floor with a wall across row 10 but for the last three columns.
  static std::vector<Vector2Int> WalledFloor() {
    std::vector<Vector2Int> tiles;
    for (int z = 0; z < 20; ++z)
      for (int x = 0; x < 11; ++x)
        if (z != 10 || x >= 8) tiles.emplace_back(x, z);
    return tiles;
  }

  template <class T = Walker>
  T* MakeWalker(Vector3 pos) {
    engine::GameObject* go = engine::GameObject::Create("Walker");
    // The object stays inactive until the agent, the path finder and the data are in place, so the
    // enemy wakes up with all of them present.
    go->SetActive(false);
    go->transform().set_position(pos);
    go->AddComponent<engine::NavMeshAgent>();
    go->AddComponent<PathFinder>()->set_enabled(false);
    T* enemy = go->AddComponent<T>();
    auto data = Data();
    data->speed = 4.f;
    enemy->Setup(data);
    go->SetActive(true);
    return enemy;
  }

  // The walled stage's mesh live, the mech at `mechAt` and an activated walker at the bottom.
  Walker* Chase(Vector3 mechAt) {
    mesh.Bake(WalledFloor(), Vector3::zero());
    EXPECT_TRUE(mesh.Add());
    mech = Make<actors_test::FakeMech>("Mech", mechAt);
    MakeGame(mech);
    Walker* enemy = MakeWalker({2.5f, 0.f, 2.5f});
    enemy->Activate();
    return enemy;
  }

  float ToMech(const Enemy* enemy) const {
    return Vector3::Distance(enemy->transform().position(), mech->transform().position());
  }

  StageNavMesh mesh;
  actors_test::FakeMech* mech = nullptr;
};

TEST_F(PathFinderTest, AStageMeshIsBakedOnAWorkerAddedAndRemoved) {
  StageImage image;
  image.width = 3;
  image.height = 2;
  image.pixels = {StageLegend::ground, StageLegend::obstacle, StageLegend::water,
                  StageLegend::exit,   {9, 9, 9, 255},        StageLegend::ground};
  const auto blocked = [](engine::Color32 c) { return c == engine::Color32{9, 9, 9, 255}; };
  // Ground and exit count as floor, obstacle and water do not, and the callback rules out the
  // colour it names. Tiles come row by row: (0, 0) from the first row, then (0, 1) and (2, 1).
  EXPECT_EQ(StageNavMesh::FloorTiles(image, blocked), (std::vector<Vector2Int>{{0, 0}, {0, 1}, {2, 1}}));

  // The offset moves the floor to x from -5 to 6 and z from 100 to 120, so the point (0, 105) lies
  // on tile (5, 5).
  mesh.Bake(WalledFloor(), {-5.f, 0.f, 100.f});
  EXPECT_TRUE(mesh.baking());
  engine::NavMeshHit hit;
  EXPECT_FALSE(engine::NavMesh::SamplePosition({0.f, 0.f, 105.f}, hit, 0.2f, 1));
  ASSERT_TRUE(mesh.Add());
  EXPECT_GT(mesh.workerSeconds(), 0.0);
  EXPECT_TRUE(engine::NavMesh::SamplePosition({0.f, 0.f, 105.f}, hit, 0.2f, 1));
  // The point is in the middle of the wall row, z 110 to 111. The nearest floor is at least 0.5
  // away, beyond the 0.2 search radius.
  EXPECT_FALSE(engine::NavMesh::SamplePosition({-3.f, 0.f, 110.5f}, hit, 0.2f, 1));  // the wall
  mesh.Remove();
  EXPECT_FALSE(engine::NavMesh::SamplePosition({0.f, 0.f, 105.f}, hit, 0.2f, 1));

  StageNavMesh empty;
  engine::LogCapture log;
  empty.Bake({}, Vector3::zero());
  // Without tiles there is nothing to add, and Add reports that by returning false.
  EXPECT_FALSE(empty.Add());
}

TEST_F(PathFinderTest, AnEnemyWalksRoundTheWallToTheMech) {
  Walker* enemy = Chase({2.5f, 0.f, 17.5f});
  Step();
  EXPECT_TRUE(enemy->canMove);
  float nearestX = 0.f;
  // The limit is 10 s, or 40 units at speed 4, while the way through the gap is about 20. The loop
  // ends early on arrival.
  for (int i = 0; i < 300 && ToMech(enemy) > 0.5f; ++i) {
    Step(1, 1.f / 30.f);
    // Notes the largest x reached while crossing the wall's row, the place where a walk straight
    // through would stay near 2.5.
    if (enemy->transform().position().z > 9.f && enemy->transform().position().z < 11.f)
      nearestX = std::max(nearestX, enemy->transform().position().x);
  }
  EXPECT_LT(ToMech(enemy), 0.5f);
  EXPECT_GT(nearestX, 8.f);  // through the gap, not the wall
}

TEST_F(PathFinderTest, ARefusedRandomDestinationKeepsItChasing) {
  Walker* enemy = Chase({5.5f, 0.f, 5.5f});
  Step(2);
  PathFinder* finder = enemy->pathFinder.get();
  // MakeWalker created the finder disabled, so finding it on here shows that the activated enemy
  // switched it on.
  ASSERT_TRUE(finder->enabled());
  finder->GoToRandomPosition(100.f);  // far off every mesh
  EXPECT_FALSE(finder->goingRandom);
  EXPECT_FALSE(enemy->MovingRandom());
  // Two seconds at speed 4 cover 8 units, and the mech is about 4.2 away, so a chase that went on
  // must have arrived.
  Step(60, 1.f / 30.f);
  EXPECT_LT(ToMech(enemy), 0.5f);

  finder->GoToRandomPosition(2.f);
  Step(3, 1.f / 30.f);
  // The point is random, so the trip may not be under way after three steps; arrival is checked
  // only when it is.
  if (finder->goingRandom) {
    Step(90, 1.f / 30.f);
    EXPECT_FALSE(finder->goingRandom);  // arrived
  }
}

// No mesh is added here, so the agent has no ground to stand on. Activation still ends the idle
// state, which shows that the two flags are independent.
TEST_F(PathFinderTest, OffTheMeshItCannotMove) {
  Walker* enemy = MakeWalker({2.5f, 0.f, 2.5f});
  enemy->Activate();
  Step(2);
  EXPECT_FALSE(enemy->canMove);
  EXPECT_FALSE(enemy->isIdle);
}

}  // namespace
