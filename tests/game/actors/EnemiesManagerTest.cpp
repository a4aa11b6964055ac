/*
 * Follows enemies through the manager: hit points scaled by the stage, the search for the nearest
 * one, the hooks raised when the last one dies, and the pools built from enemy data. Show makes an
 * enemy that is set up and visible, while Spawn also activates it, which is what makes it count as
 * alive. Most results are seen through RunHooks callbacks that the tests point at local counters.
 */
#include "game/actors/enemies/EnemiesManager.h"

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tests/game/actors/EnemyFixtures.h"

namespace {

using actors_test::TestEnemy;
using engine::Vector3;

class EnemiesManagerTest : public actors_test::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    mech = Make<actors_test::FakeMech>("Mech");
    game = MakeGame(mech);
  }
  actors_test::FakeMech* mech = nullptr;
  Game* game = nullptr;
};

TEST_F(EnemiesManagerTest, NewEnemiesTakeTheHitPointsOfTheRunsLevel) {
  StageManager* stages = ActiveStage(0.f, 20.f);
  game->data->stageLevelFrecuency = 10;
  auto data = Data(100);
  data->hpPerLevel = {1.f, 1.25f, 1.5f};
  // The level is the stage divided by 10, rounded down: stage 9 gives level 0 and 100 points,
  // stage 10 level 1 and 125, stage 25 level 2 and 150. Stage 90 would be level 9, so the last
  // entry of hpPerLevel is used.
  const struct {
    int stage;
    int hp;
  } cases[] = {{0, 100}, {9, 100}, {10, 125}, {25, 150}, {90, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    stages->currentStage = c.stage;
    EXPECT_EQ(Show({0.f, 0.f, 0.f}, data)->maxHp(), c.hp);
  }
  game->data->stageLevelFrecuency = 0;  // no division by a broken frequency
  EXPECT_EQ(EnemiesManager::CurrentLevel(), 0);
}

TEST_F(EnemiesManagerTest, TheNearestEnemyWithinTheLimitTiesToTheFirstAndSkipsTheHidden) {
  EXPECT_EQ(manager->GetNearestEnemy(Vector3::zero(), 50.f, false), nullptr);
  TestEnemy* first = Spawn({5.f, 0.f, 0.f});
  TestEnemy* tied = Spawn({-5.f, 0.f, 0.f});
  // Both stand 5 away, and the one spawned first wins. The limit is exclusive, so a limit of
  // exactly 5 finds neither.
  EXPECT_EQ(manager->GetNearestEnemy(Vector3::zero(), 50.f, false), &first->transform());
  EXPECT_EQ(manager->GetNearestEnemy(Vector3::zero(), 5.f, false), nullptr);  // exactly at the limit
  EXPECT_EQ(manager->GetNearestEnemy({-1.f, 0.f, 0.f}, 50.f, false), &tied->transform());

  // The wall spans x 2.75 to 3.25 and hides the first enemy from the origin. With the last
  // argument true a blocked enemy is passed over; with false the wall does not matter.
  Wall({3.f, 1.f, 0.f}, {0.5f, 4.f, 4.f});
  TestEnemy* open = Spawn({0.f, 0.f, 8.f});
  Step();
  EXPECT_EQ(manager->GetNearestEnemy(Vector3::zero(), 50.f, true), &tied->transform());
  tied->set_active(false);
  EXPECT_EQ(manager->GetNearestEnemy(Vector3::zero(), 50.f, true), &open->transform());
  EXPECT_EQ(manager->GetNearestEnemy(Vector3::zero(), 50.f, false), &first->transform());
}

TEST_F(EnemiesManagerTest, TheStageClearBannerShowsOnceAndNotFromHideAllOrInTheMenu) {
  int clears = 0;
  int drops = 0;
  RunHooks::stageClear = [&] { ++clears; };
  RunHooks::dropXPValue = [] { return 1.f; };
  RunHooks::dropXp = [&](int, Vector3, float) { ++drops; };
  TestEnemy* a = Spawn({1.f, 0.f, 0.f});
  TestEnemy* b = Spawn({2.f, 0.f, 0.f});
  Show({3.f, 0.f, 0.f});  // never activated
  a->OnDeath();
  EXPECT_EQ(clears, 0);
  b->OnDeath();
  EXPECT_EQ(clears, 1);
  // Showing and hiding an enemy without a death brings neither a banner nor a drop; the two drops
  // are those of the two deaths.
  b->set_active(true);
  b->set_active(false);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(drops, 2);

  Spawn({1.f, 0.f, 0.f});
  Spawn({2.f, 0.f, 0.f});
  manager->HideAll();
  EXPECT_TRUE(manager->alive.empty());
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(drops, 2);

  // The hook reads this flag by reference. While it is true, the death of the last enemy raises no
  // banner.
  bool menu = true;
  RunHooks::mainMenuActive = [&] { return menu; };
  Spawn({1.f, 0.f, 0.f})->OnDeath();
  EXPECT_EQ(clears, 1);
}

TEST_F(EnemiesManagerTest, TheExitsAreCheckedAgainWhenTheLastLivingEnemyDiesEvenWithoutLoot) {
  int refreshes = 0;
  // No drop hook is set in this test, so the refresh has to come from the death itself. The first
  // death leaves one enemy alive and triggers nothing.
  RunHooks::stageExitRefresh = [&] { ++refreshes; };
  TestEnemy* a = Spawn({1.f, 0.f, 0.f});
  TestEnemy* b = Spawn({2.f, 0.f, 0.f});
  a->OnDeath();
  EXPECT_EQ(refreshes, 0);
  b->OnDeath();
  EXPECT_EQ(refreshes, 1);
  manager->HideAll();  // nobody died: nothing to re-check
  EXPECT_EQ(refreshes, 1);
}

TEST_F(EnemiesManagerTest, KillAllKillsEveryLivingEnemyAsForced) {
  TestEnemy* a = Spawn({1.f, 0.f, 0.f});
  TestEnemy* b = Spawn({2.f, 0.f, 0.f});
  manager->KillAll();
  EXPECT_TRUE(manager->alive.empty());
  EXPECT_FALSE(a->active());
  EXPECT_FALSE(b->active());
  // The flag is down again after the kill, so an enemy shown later does not start out with it.
  EXPECT_FALSE(a->forceDeath);
  EXPECT_EQ(a->hp(), 0);
}

TEST_F(EnemiesManagerTest, PoolsPerSpawnColourArePrewarmedAndHidden) {
  engine::Resources::RegisterTemplate("_Enemy_Test", [] {
    engine::GameObject* go = engine::GameObject::Create("TestEnemy");
    go->AddComponent<TestEnemy>();
    return go;
  });
  auto data = Data(80);
  data->prefab = "_Enemy_Test";
  data->spawnColor = {10, 20, 30, 255};
  data->maxCount = 2;
  AssetManager::Instance()->enemyData = {data};
  manager->LoadAssets();
  ASSERT_EQ(manager->pools.size(), 1u);
  AutoPool& pool = *manager->pools.begin()->second;
  // The pool holds twice maxCount, here 2 * 2 = 4, and prewarming must leave them out of the alive
  // list.
  EXPECT_EQ(pool.pool.size(), 4u);
  for (const auto& item : pool.pool) EXPECT_FALSE(item->active());
  EXPECT_TRUE(manager->alive.empty());

  auto* enemy = dynamic_cast<TestEnemy*>(manager->SpawnEnemy({10, 20, 30, 255}, {1.f, 0.f, 2.f}));
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->hp(), 80);
  EXPECT_EQ(enemy->transform().position(), Vector3(1.f, 0.f, 2.f));
  // A colour without a pool gives null instead of an enemy, just as a type without data does
  // below.
  EXPECT_EQ(manager->SpawnEnemy({1, 1, 1, 255}, Vector3::zero()), nullptr);
  EXPECT_EQ(manager->GetEnemyData(engine::Color32{10, 20, 30, 255}), data);
  EXPECT_EQ(manager->GetEnemyData(EnemyType::SoldierRange), data);
  EXPECT_EQ(manager->GetEnemyData(EnemyType::Drone), nullptr);
  EXPECT_FLOAT_EQ(EnemiesManager::GetRadiusModifier(EnemyType::Drone), 2.f);
}

}  // namespace
