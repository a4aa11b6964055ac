#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "game/actors/Player.h"
#include "game/actors/enemies/Splitter.h"
#include "game/actors/enemies/StageNavMesh.h"
#include "game/scenes/BossLayout.h"
#include "game/scenes/BossTemplates.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/RunLayout.h"
#include "game/stage/Obstacle.h"
#include "tests/game/actors/EnemyFixtures.h"

namespace actors_test {

// A boss room on a baked stage with the run's own mech: 15 tiles wide between walls at x = -8 and
// x = 8, from z 0 to z 30 with the exit gate in the middle of the far wall, two pillars inside; the bosses come from their shipped templates
// through the enemies manager's pools.
class BossTest : public EnemyTest {
 protected:
  static constexpr int kLeftEdge = -8;
  static constexpr int kRightEdge = 8;
  static constexpr float kStart = 0.f;
  static constexpr float kEnd = 30.f;

  void SetUp() override {
    EnemyTest::SetUp();
    Const::godMode = false;
    Splitter::piecesAlive = 0;
    Splitter::bossLifebar = false;
    game::RegisterBossTemplates(BossLayout::Shipped());
    BuildRoom();
    const RunLayout& layout = RunLayout::Shipped();
    game::RegisterMechTemplates(layout);
    mech = game::BuildMech(layout);
    mech->transform().set_position({0.f, 0.f, 3.f});
    game = MakeGame(mech);
    RunHooks::bossLifebar = [this](IEnemy* enemy) { bars.push_back(enemy); };
    RunHooks::bossLifebarSum = [this](int value, int max) { sums.emplace_back(value, max); };
  }
  void TearDown() override {
    Const::godMode = false;
    EnemyTest::TearDown();
  }

  // The walls, the pillars, the corridor edges of every row and the room's floor mesh.
  void BuildRoom() {
    std::vector<std::pair<int, engine::Vector2Int>> edges;
    for (int z = -2; z <= 32; ++z) edges.push_back({z, {kLeftEdge, kRightEdge}});
    ActiveStage(kStart, kEnd, edges);
    Block({static_cast<float>(kLeftEdge), 0.f, 15.f}, {1.f, 2.f, 34.f});
    Block({static_cast<float>(kRightEdge), 0.f, 15.f}, {1.f, 2.f, 34.f});
    Block({0.f, 0.f, kStart - 0.5f}, {17.f, 2.f, 1.f});
    Block({-5.f, 0.f, kEnd + 0.5f}, {7.f, 2.f, 1.f});
    Block({5.f, 0.f, kEnd + 0.5f}, {7.f, 2.f, 1.f});
    engine::BoxCollider* gate = Wall({0.f, 0.f, kEnd + 0.5f}, {3.f, 2.f, 1.f});
    gate->gameObject().set_layer(Const::LAYER_STAGEEXIT);
    gate->gameObject().AddComponent<FakeWall>()->exit = true;
    pillars = {Block({-3.5f, 0.f, 20.5f}, {1.f, 2.f, 1.f}), Block({3.5f, 0.f, 11.5f}, {1.f, 2.f, 1.f})};
    std::vector<engine::Vector2Int> tiles;
    for (int z = 0; z < 30; ++z)
      for (int x = kLeftEdge + 1; x < kRightEdge; ++x)
        if (!(x == -4 && z == 20) && !(x == 3 && z == 11)) tiles.emplace_back(x, z);
    floor.Bake(tiles, engine::Vector3::zero());
    EXPECT_TRUE(floor.Add());
  }

  // A wall block as the stage's pools hold them.
  static engine::BoxCollider* Block(engine::Vector3 center, engine::Vector3 size) {
    engine::BoxCollider* box = Wall(center, size);
    box->gameObject().AddComponent<Obstacle>();
    return box;
  }

  // A copy of a kind's shipped data, for the test to tune.
  static std::shared_ptr<EnemyData> Shipped(const char* kind) {
    const auto* data = engine::Resources::Load<EnemyData>(std::string("Enemies/") + kind);
    EXPECT_NE(data, nullptr) << kind;
    return data ? std::make_shared<EnemyData>(*data) : std::make_shared<EnemyData>();
  }

  // The enemies manager's pools for these kinds (building them hides every pooled enemy).
  void Pools(std::vector<std::shared_ptr<EnemyData>> kinds) {
    if (AssetManager* assets = AssetManager::Instance()) assets->enemyData = kinds;
    manager->enemyData = std::move(kinds);
    manager->LoadAssets();
  }

  // One boss of the data's kind (its pool built first) shown at pos, not yet activated.
  template <class Kind>
  Kind* Show(const std::shared_ptr<EnemyData>& data, engine::Vector3 pos) {
    if (manager->GetEnemyData(data->spawnColor) != data) Pools({data});
    auto* boss = dynamic_cast<Kind*>(manager->SpawnEnemy(data->spawnColor, pos));
    EXPECT_NE(boss, nullptr);
    return boss;
  }

  template <class Kind>
  Kind* Spawn(const std::shared_ptr<EnemyData>& data, engine::Vector3 pos) {
    Kind* boss = Show<Kind>(data, pos);
    if (boss) boss->Activate();
    return boss;
  }

  // Inside the walls' inner faces.
  static bool InRoom(engine::Vector3 p) {
    return p.x > kLeftEdge + 0.5f && p.x < kRightEdge - 0.5f && p.z > kStart && p.z < kEnd;
  }

  StageNavMesh floor;
  std::vector<engine::BoxCollider*> pillars;
  Player* mech = nullptr;
  Game* game = nullptr;
  std::vector<IEnemy*> bars;  // the boss bar's bindings (null: unbound)
  std::vector<std::pair<int, int>> sums;  // the boss bar's sums: value, maximum
};

}  // namespace actors_test
