/*
 * Spawns experience orbs, hearts, blueprints and items through a drop manager and follows them
 * from burst to collection. Drops come out of pools one after another, fall to the floor and lie
 * there while enemies live. Once the stage is clear they fly to the mech, which gains experience
 * or health, and the stage exit is refreshed. The fixture steers this through enemiesAlive, and
 * counts active pool items and exit refreshes. Title data, profile and progress are static, so
 * they are reset around each test.
 */
#include "game/actors/DropManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/actors/Drop.h"
#include "game/data/Const.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using actors_test::FakeMech;
using engine::Vector3;

constexpr const char* kDropTemplate = "_Test_Drop";

class DropsTest : public actors_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    ResetProfile();
    engine::Resources::RegisterTemplate(kDropTemplate, [] { return actors_test::BuildTestDrop(nullptr); });
    // The mech stands 8 units from the drops, which mostly spawn near the origin, so they have to
    // fly to reach it.
    mech = Make<FakeMech>("Mech", {0.f, 0.f, 8.f});
    mech->gameObject().set_layer(Const::LAYER_PLAYER);
    mech->gameObject().AddComponent<engine::BoxCollider>()->set_size({1.f, 4.f, 1.f});
    game = MakeGame(mech);
    RunHooks::abilityStats = [this] { return &stats; };
    // The hook reads the member at each call, so a test can clear the stage midway by setting it
    // to 0.
    RunHooks::enemiesAlive = [this] { return enemiesAlive; };
    RunHooks::stageExitRefresh = [this] { ++exitRefreshes; };
  }
  void TearDown() override {
    ResetProfile();
    RunTest::TearDown();
  }
  static void ResetProfile() {
    TitleData::ResetForTests();
    PlayerProfile::ResetForTests();
    GameProgress::Reset();
  }

  // A manager whose pools hold `perPool` drops each; growing pools carry the drop template.
  DropManager* MakeManager(int perPool, bool canGrow = true) {
    // A null template gives pools that cannot grow. A second call replaces `manager`, and the
    // tests then look at the new one's pools alone.
    manager = actors_test::MakeDropManager(perPool, canGrow ? engine::Resources::LoadTemplate(kDropTemplate) : nullptr);
    return manager;
  }

  int Out(DropsPool* pool) const {
    int n = 0;
    // Empty slots in a pool are skipped before their state is read.
    for (const auto& item : pool->pool) n += item && item->active() ? 1 : 0;
    return n;
  }
  // Runs until `seconds` of game time have passed, in small frames.
  static void RunFor(float seconds, float dt = 0.01f) {
    // The end is fixed once, and the small slack in the loop keeps rounding in the summed clock
    // from adding a frame.
    const float end = engine::Time::time + seconds;
    while (engine::Time::time < end - 1e-6f) Step(1, dt);
  }

  FakeMech* mech = nullptr;
  Game* game = nullptr;
  DropManager* manager = nullptr;
  AbilityStats stats;
  int enemiesAlive = 0;
  int exitRefreshes = 0;
};

TEST_F(DropsTest, AKillsOrbsComeADropIntervalApartAndScaleWithTheRunsXpFactor) {
  struct Case {
    float xpFactor;
    int orbs;
  };
  for (const Case c : {Case{0.f, 10}, Case{0.5f, 15}}) {
    SCOPED_TRACE(c.xpFactor);
    // Each case gets a fresh scene, profile and clock by running the fixture's own teardown and
    // setup again.
    TearDown();
    SetUp();
    MakeManager(20);
    stats.xp = c.xpFactor;
    // A living enemy keeps the orbs on the floor, so none is collected while they are counted.
    enemiesAlive = 1;
    manager->OnStartSpawnXP((1.f + stats.xp) * game->data->xpDrop, {0.f, 1.2f, 0.f}, 0.f);
    // One orb is out after 0.03 s and two after 0.08 s, so the second came between these times. A
    // burst that released its orbs together would fail here.
    RunFor(0.03f);
    EXPECT_EQ(Out(manager->poolXP.get()), 1);
    RunFor(0.05f);
    EXPECT_EQ(Out(manager->poolXP.get()), 2);
    RunFor(1.f);
    EXPECT_EQ(Out(manager->poolXP.get()), c.orbs);
    EXPECT_EQ(manager->alive.size(), static_cast<std::size_t>(c.orbs));
  }
}

TEST_F(DropsTest, DropsWaitWhileEnemiesLiveThenFlyHalfASecondAfterLandingAndFillTheRun) {
  MakeManager(20);
  enemiesAlive = 1;
  manager->OnStartSpawnXP(100.f, {0.f, 1.2f, 0.f}, 0.f);
  RunFor(3.f);
  ASSERT_EQ(manager->alive.size(), 10u);
  for (const auto& drop : manager->alive) {
    // Landing does not change the state: a drop on the floor still counts as Falling until it may
    // fly.
    EXPECT_EQ(drop->state, DropState::Falling);
    EXPECT_FLOAT_EQ(drop->transform().position().y, manager->floorY);
  }
  EXPECT_EQ(game->xp(), 0.f);

  // A drop that has just landed still lies 0.5 s once the stage is clear.
  enemiesAlive = 0;
  manager->OnSpawnHeart({0.f, 0.f, 0.f}, 0.f, false);
  Step(1, 0.01f);
  // The heart was spawned last, so it is at the end of the list; the orbs have long been lying.
  Drop* fresh = manager->alive.back().get();
  ASSERT_EQ(fresh->dropType, DropType::heart);
  float landedAt = -1.f;
  while (fresh->state == DropState::Falling && engine::Time::time < 5.f) {
    Step(1, 0.01f);
    // The floor timer first rises above zero when the heart lands, which marks the start of its
    // half second.
    if (landedAt < 0.f && fresh->onFloorTimer > 0.f) landedAt = engine::Time::time;
  }
  EXPECT_NEAR(engine::Time::time - landedAt, 0.5f, 0.02f);

  RunFor(3.f);
  EXPECT_TRUE(manager->alive.empty());
  EXPECT_FLOAT_EQ(game->xp(), 100.f);
  // Ten orbs and two hearts are collected, with one refresh for each.
  EXPECT_EQ(exitRefreshes, 12);
}

TEST_F(DropsTest, AHeartHealsWithTheHealerSkillAndTheHeartBonus) {
  MakeManager(4);
  TitleData::skillsData.stats = {{0}, {0}, {10}};
  // The third skill points at entry 0 of its row, the 10; the other two have -1, which is no valid
  // entry.
  PlayerProfile::skills = {-1, -1, 0};
  PlayerProfile::loaded = true;
  stats.hpRestoreHealExtra = 0.25f;
  EXPECT_EQ(manager->GetHeartHealAmount(), 75);

  mech->hitPoints = 100;
  manager->OnSpawnHeart({0.f, 1.2f, 0.f}, 0.f, false);
  RunFor(4.f);
  // The `false` call drops two hearts, so the mech goes from 100 to 250.
  EXPECT_EQ(mech->hitPoints, 100 + 2 * 75);
  EXPECT_EQ(mech->heals, 2);
}

TEST_F(DropsTest, BlueprintsNeedAnOwnedItemOrNoProfileAndItemsNeedACatalogId) {
  MakeManager(4);
  enemiesAlive = 1;
  // A loaded profile without items blocks blueprints, while no loaded profile at all lets one
  // through.
  PlayerProfile::loaded = true;  // owns no item
  manager->OnSpawnBlueprint({}, 0.f);
  RunFor(0.5f);
  EXPECT_EQ(Out(manager->poolBlueprints.get()), 0);

  PlayerProfile::loaded = false;
  manager->OnSpawnBlueprint({}, 0.f);
  RunFor(0.5f);
  EXPECT_EQ(Out(manager->poolBlueprints.get()), 1);

  engine::LogCapture log;
  manager->OnSpawnWeapon({}, 0.f);  // offline: no catalog
  RunFor(0.5f);
  EXPECT_EQ(Out(manager->poolItems.get()), 0);
  EXPECT_TRUE(log.Contains("no catalog item to drop"));

  // Taking the drop straight from the pool gets round the missing catalog, so the icon fallback
  // can be tried with an id that has no icon.
  auto* item = static_cast<Drop*>(manager->poolItems->OnShowPoolItem({}, {}));
  item->itemId = "weapon_without_icons";
  item->UpdateIcon();
  EXPECT_TRUE(log.Contains("has no icon; a stand-in shows"));
  EXPECT_NE(item->spriteRenderer->sprite(), nullptr);
}

TEST_F(DropsTest, PoolsNeverTakeBackADropThatIsStillOut) {
  MakeManager(3);
  enemiesAlive = 1;
  manager->OnStartSpawnXP(50.f, {}, 0.f);
  RunFor(1.f);
  EXPECT_EQ(manager->alive.size(), 5u);
  EXPECT_EQ(Out(manager->poolXP.get()), 5);
  // A set keeps one copy of each pointer, so a drop handed out twice would make it smaller than 5.
  std::set<Drop*> distinct;
  for (const auto& d : manager->alive) distinct.insert(d.get());
  EXPECT_EQ(distinct.size(), 5u);

  MakeManager(3, false);  // a pool that cannot grow refuses, keeping the drops that are out
  engine::LogCapture log;
  // The same 50 experience asks for 5 orbs, but 3 slots give 3 and the other requests are refused.
  manager->OnStartSpawnXP(50.f, {}, 0.f);
  RunFor(1.f);
  EXPECT_EQ(manager->alive.size(), 3u);
  EXPECT_TRUE(log.Contains("all 3 drops are out"));
}

TEST_F(DropsTest, DisableAllDropsStopsPendingBurstsAndRefreshesNoExit) {
  MakeManager(20);
  enemiesAlive = 1;
  manager->OnStartSpawnXP(100.f, {}, 0.f);
  manager->OnSpawnHeart({}, 1.f, true);
  // By now some of the ten orbs are out and others still pending, and the hearts wait for their 1
  // s delay. Both kinds of pending work must be stopped.
  RunFor(0.12f);
  ASSERT_GT(manager->alive.size(), 0u);
  manager->DisableAllDrops();
  EXPECT_TRUE(manager->alive.empty());
  RunFor(2.f);
  EXPECT_EQ(Out(manager->poolXP.get()), 0);
  EXPECT_EQ(Out(manager->poolHearts.get()), 0);
  // Drops that are disabled were not collected, so the exit hears nothing of them.
  EXPECT_EQ(exitRefreshes, 0);
}

TEST_F(DropsTest, AnUnknownTypeSpawnsNothing) {
  MakeManager(2);
  engine::LogCapture log;
  // The value 7 matches no known drop type, so the burst logs and leaves the list empty.
  manager->StartBurst(static_cast<DropType>(7), 2, {}, 0.f);
  RunFor(0.5f);
  EXPECT_TRUE(log.Contains("cannot spawn drop"));
  EXPECT_TRUE(manager->alive.empty());
}

}  // namespace
