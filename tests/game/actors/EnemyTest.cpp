/*
 * Drives a test enemy through hits, freezing, pushes, death, pooling and its weapons, and checks
 * the outcome on the enemy and on what it reports. The engine advances just when a test calls
 * Step, so delays in seconds are checked by counting steps of a known length. Show leaves an enemy
 * idle, while Spawn gives one that already counts as living. Loot, damage texts, boss bar and nuke
 * markers leave through static RunHooks callbacks, which tests replace with lambdas that record
 * the calls. Some callbacks capture locals or the fixture, so they must not outlive the test.
 */
#include "game/actors/enemies/Enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "game/actors/Bullet.h"
#include "game/actors/Drop.h"
#include "game/actors/DropManager.h"
#include "game/foundation/MusicManager.h"
#include "tests/game/actors/EnemyFixtures.h"

namespace {

using actors_test::TestEnemy;
using engine::Vector3;

class EnemyBaseTest : public actors_test::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    mech = Make<actors_test::FakeMech>("Mech", {0.f, 0.f, -10.f});
    game = MakeGame(mech);
    // Hands out a pointer to the fixture's own stats, so a test can change a field between two
    // hits and the next hit uses the new value.
    RunHooks::abilityStats = [this] { return &stats; };
    RunHooks::damageText = [this](Vector3, const std::string& text, engine::Color color) {
      texts.push_back(text);
      colors.push_back(color);
    };
  }

  AbilityStats stats;
  actors_test::FakeMech* mech = nullptr;
  Game* game = nullptr;
  std::vector<std::string> texts;
  std::vector<engine::Color> colors;
};

TEST_F(EnemyBaseTest, AShownEnemyWaitsIdleOutsideTheLivingListUntilActivated) {
  TestEnemy* enemy = Show({0.f, 0.f, 5.f});
  Step(10);
  EXPECT_TRUE(enemy->isIdle);
  EXPECT_EQ(enemy->updates, 0);
  EXPECT_FALSE(Alive(enemy));
  EXPECT_FALSE(enemy->CanShoot());
  EXPECT_EQ(enemy->hp(), 100);

  enemy->Activate();
  EXPECT_TRUE(Alive(enemy));
  // Two steps give exactly two updates, so the ten idle steps before activation left no backlog.
  Step(2);
  EXPECT_FALSE(enemy->isIdle);
  EXPECT_EQ(enemy->updates, 2);
  EXPECT_TRUE(enemy->CanShoot());
  enemy->Activate();  // a second activation keeps one entry
  EXPECT_EQ(manager->alive.size(), 1u);
}

TEST_F(EnemyBaseTest, HitsShowTheirTextAndAFrozenEnemyStaysFrozenForAFullNewSpell) {
  TestEnemy* enemy = Spawn({0.f, 0.f, 5.f}, Data(1000));
  enemy->DoDamage(37, false);
  enemy->DoDamage(50, true);
  // A normal hit shows its amount, a critical one shows a word instead of the 50. Both still count
  // in full: 1000 - 37 - 50 = 913.
  EXPECT_EQ(texts, (std::vector<std::string>{"-37", "Critical"}));
  EXPECT_EQ(colors, (std::vector<engine::Color>{engine::Color::white(), engine::Color::red()}));
  EXPECT_EQ(enemy->hp(), 913);

  for (EnemyType type : {EnemyType::SoldierRange, EnemyType::Boss}) {
    SCOPED_TRACE(static_cast<int>(type));
    TestEnemy* e = Spawn({2.f, 0.f, 5.f}, Data(1000, type));
    // A boss thaws after half the freeze time: with freezeTime at 2 s its spell lasts 1 s, the
    // soldier's 2 s.
    const float spell = type == EnemyType::Boss ? 1.f : 2.f;
    stats.freezeTime = 2.f;
    e->DoDamage(1, false);
    EXPECT_TRUE(e->freezed);
    EXPECT_FALSE(e->CanShoot());
    // Stops 0.2 s before the first spell would end: 18 steps of 0.1 s for the soldier, 8 for the
    // boss.
    Step(static_cast<int>(spell * 10) - 2, 0.1f);
    e->DoDamage(1, false);  // restarts the spell
    const int before = e->updates;
    // For the soldier this reaches 1.8 + 1.9 = 3.7 s, well past the first spell's end at 2 s but
    // 0.1 s short of the second's. If the first unfreeze were still pending, it would have thawed
    // the enemy by now.
    Step(static_cast<int>(spell * 10) - 1, 0.1f);
    EXPECT_TRUE(e->freezed);
    EXPECT_EQ(e->updates, before);  // no behaviour while frozen
    Step(3, 0.1f);
    EXPECT_FALSE(e->freezed);
    EXPECT_GT(e->updates, before);
    stats.freezeTime = 0.f;
  }
}

TEST_F(EnemyBaseTest, PushBackLastsByItsForceAndIsRefusedWhereItCannotMove) {
  // Rows 5 and 20 get side edges at -6 and 6. Row 30 gets none, which the last push below relies
  // on.
  ActiveStage(0.f, 40.f, {{5, {-6, 6}}, {20, {-6, 6}}});
  Wall({8.f, 1.f, 30.f}, {1.f, 2.f, 1.f});
  Step();
  TestEnemy* enemy = Spawn({0.f, 0.f, 20.f});
  enemy->PushBack({0.f, 0.f, 20.f});
  EXPECT_NEAR(enemy->maxPushbackTime, 0.46f, 1e-5f);
  // 0.2 s lies inside the 0.46 s push; the five steps further down bring the total to 0.7 s, when
  // the force must be zero again.
  Step(2, 0.1f);
  const float moved = enemy->transform().position().z;
  EXPECT_GT(moved, 20.f);
  Step(5, 0.1f);
  EXPECT_EQ(enemy->pushBackForce, Vector3::zero());
  const float stopped = enemy->transform().position().z;
  Step(2, 0.1f);
  EXPECT_EQ(enemy->transform().position().z, stopped);

  struct Case {
    const char* name;
    Vector3 at;
    bool isStatic;
  } refused[] = {
      {"static", {0.f, 0.f, 20.f}, true},
      {"touching a wall", {8.f, 0.f, 30.4f}, false},
      {"near the stage's end", {0.f, 0.f, 38.1f}, false},
      {"before the stage's start", {0.f, 0.f, 0.4f}, false},
      {"near the right edge", {4.6f, 0.f, 5.f}, false},
      {"near the left edge", {-4.6f, 0.f, 5.f}, false},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    TestEnemy* e = Spawn(c.at);
    e->isStatic = c.isStatic;
    // The push points along z in each row, even for the enemies beside a side edge or just past
    // the start. The refusal therefore depends on where the enemy stands, not on where it would be
    // sent.
    e->PushBack({0.f, 0.f, 10.f});
    EXPECT_EQ(e->pushBackForce, Vector3::zero());
  }
  TestEnemy* free = Spawn({0.f, 0.f, 30.f});  // no edges known on that row
  free->PushBack({10.f, 0.f, 0.f});
  EXPECT_NE(free->pushBackForce, Vector3::zero());
}

// The body stays for 1.5 s: 14 steps of 0.1 s leave it visible at 1.4 s, two more reach 1.6 s and
// hide it. Stage clear fires once, at the moment of death, and hiding the body must not fire it
// again.
TEST_F(EnemyBaseTest, ADelayedDeathLeavesTheLivingListAtOnceAndHidesTheBodyLater) {
  int clears = 0;
  RunHooks::stageClear = [&] { ++clears; };
  TestEnemy* enemy = Spawn({0.f, 0.f, 5.f});
  enemy->MarkDead(true, true);
  EXPECT_FALSE(Alive(enemy));
  EXPECT_EQ(clears, 1);
  Step(14, 0.1f);
  EXPECT_TRUE(enemy->active());
  // No step ran between spawning and dying, so a count of zero shows that a dying body runs no
  // behaviour.
  EXPECT_EQ(enemy->updates, 0);
  Step(2, 0.1f);
  EXPECT_FALSE(enemy->active());
  EXPECT_EQ(clears, 1);
}

TEST_F(EnemyBaseTest, AReusedEnemyIsNotReachedByTheDelayedCallsOfItsLastLife) {
  stats.freezeTime = 1.f;
  TestEnemy* enemy = Spawn({0.f, 0.f, 5.f});
  enemy->DoDamage(1, false);  // an unfreeze is due in 1 s
  enemy->MarkDead(true, true);  // a disable is due in 1.5 s
  Step(5, 0.1f);
  enemy->set_active(false);  // the stage window drops it, and the pool shows it again
  enemy->set_active(true);
  enemy->Activate();
  stats.freezeTime = 3.f;
  enemy->DoDamage(1, false);
  // Since the first hit 0.5 + 1.5 = 2 s have now passed, so the old unfreeze (1 s) and the old
  // disable (1.5 s) would both have struck. The new spell of 3 s is only half over, so the enemy
  // must still be frozen, visible and living.
  Step(15, 0.1f);
  EXPECT_TRUE(enemy->active());
  EXPECT_TRUE(enemy->freezed);
  EXPECT_TRUE(Alive(enemy));
}

// With the real drop manager in the scene, a kill's orbs come out of its pools, and they wait
// while the enemies manager still counts a living enemy.
TEST_F(EnemyBaseTest, AKillsLootComesFromTheDropManagerAndWaitsForTheLivingEnemies) {
  DropManager* drops = actors_test::MakeDropManager(20);
  // Orbs of 10 for a reward of 40 make the four drops expected below. The chances set to zero keep
  // other loot out of that count.
  drops->dropXPValue = 10.f;
  game->data->xpDrop = 40.f;
  game->data->dropBlueprintChance = 0.f;
  game->data->dropWeaponChance = 0.f;
  game->data->dropHeartChance = 0.f;
  TestEnemy* survivor = Spawn({4.f, 0.f, 5.f}, Data(1000));
  survivor->Activate();
  TestEnemy* victim = Spawn({0.f, 0.f, 5.f}, Data(300));
  victim->Activate();
  ASSERT_EQ(RunHooks::EnemiesAlive(), 2);

  victim->MarkDead(false, false);
  EXPECT_EQ(RunHooks::EnemiesAlive(), 1);
  Step(20, 0.05f);
  ASSERT_EQ(drops->alive.size(), 4u);
  for (const auto& drop : drops->alive) EXPECT_NE(drop->state, DropState::Attraction) << "flew while an enemy lives";
}

// The xp bonus is added on top: 10 * 1.5 = 15, and 15 / 4 = 3.75 is cut to 3 orbs. The kill heals
// a tenth of the victim's 300 hit points, so the mech goes from 100 to 130.
TEST_F(EnemyBaseTest, DeathPaysTheLootAndDrawsEveryChanceEvenWithoutAHeart) {
  stats.xp = 0.5f;
  game->data->xpDrop = 10.f;
  stats.hpRestoreKill = 0.1f;
  mech->hitPoints = 100;
  std::vector<int> xp;
  RunHooks::dropXPValue = [] { return 4.f; };
  RunHooks::dropXp = [&](int count, Vector3, float) { xp.push_back(count); };
  int hearts = 0;
  RunHooks::dropHeart = [&](Vector3, float, bool) { ++hearts; };
  // A certain chance, so a missing heart can come only from the second argument of MarkDead being
  // false.
  game->data->dropHeartChance = 1.f;

  TestEnemy* enemy = Spawn({0.f, 0.f, 5.f}, Data(300));
  // Seeding after the spawn keeps the spawn's own draws out. Three values are thrown away and the
  // fourth is kept; after the same seed and a death, the next value must be that fourth one. A
  // death that skipped the heart's draw would shift the sequence for whatever draws next.
  engine::Random::InitState(7);
  engine::Random::value();
  engine::Random::value();
  engine::Random::value();
  const float next = engine::Random::value();
  engine::Random::InitState(7);
  enemy->MarkDead(false, false);
  EXPECT_EQ(engine::Random::value(), next);
  EXPECT_EQ(xp, std::vector<int>{3});
  EXPECT_EQ(hearts, 0);
  EXPECT_EQ(mech->hitPoints, 130);
  EXPECT_EQ(mech->heals, 1);
  EXPECT_FALSE(enemy->active());

  RunHooks::dropXPValue = [] { return 0.f; };  // a broken drop value drops nothing rather than divide
  Spawn({0.f, 0.f, 5.f})->MarkDead(false, true);
  EXPECT_EQ(xp.size(), 1u);
  EXPECT_EQ(hearts, 1);
}

TEST_F(EnemyBaseTest, ABossWithoutABarLeavesTheBossBarAndTheMusicAlone) {
  std::vector<bool> bars;
  RunHooks::bossLifebar = [&](IEnemy* e) { bars.push_back(e != nullptr); };
  TestEnemy* boss = Show({0.f, 0.f, 5.f}, Data(1000, EnemyType::Boss));
  boss->isBoss = true;
  // Hiding and showing a boss that was never activated must not touch the bar; binding waits for
  // Activate.
  boss->set_active(false);  // the pools' warm-up
  boss->set_active(true);
  EXPECT_TRUE(bars.empty());
  EXPECT_EQ(engine::FindObjectOfType<MusicManager>(), nullptr);

  boss->Activate();
  EXPECT_EQ(bars, std::vector<bool>{true});
  // The hit equals the full health, so the death itself releases the bar. The later show and hide
  // must not release it a second time.
  boss->DoDamage(1000, false);
  EXPECT_EQ(bars, (std::vector<bool>{true, false}));
  boss->set_active(true);
  boss->set_active(false);
  EXPECT_EQ(bars.size(), 2u);
}

TEST_F(EnemyBaseTest, WeaponValuesOfTheDataWithTheirFallbacks) {
  auto data = Data();
  data->bulletType = BulletType::Grenade;
  data->damage = 70;
  data->bulletCount = 3;
  data->sndBulletType = BulletType::Missile;
  data->sndDamage = 90;
  data->sndAttackRadius = 4.f;
  game->data->grenadeExplosionRadius = 2.5f;
  game->data->nukeExplosionRadius = 6.f;
  TestEnemy* enemy = Spawn({0.f, 0.f, 5.f}, data);
  EXPECT_EQ(enemy->GetDamage(BulletType::Grenade), 70);
  EXPECT_EQ(enemy->GetDamage(BulletType::Missile), 90);
  // Bullet is neither the first nor the second weapon here, so the result is a fallback and not
  // the 70 or 90 set above. The same holds for the nuke count of 1 and the bullet radius of 1.5.
  EXPECT_EQ(enemy->GetDamage(BulletType::Bullet), 40);
  EXPECT_EQ(enemy->GetBulletCount(BulletType::Grenade), 3);
  EXPECT_EQ(enemy->GetBulletCount(BulletType::Nuke), 1);
  EXPECT_FLOAT_EQ(enemy->GetAttackRadius(BulletType::Grenade), 2.5f);
  EXPECT_FLOAT_EQ(enemy->GetAttackRadius(BulletType::Missile), 4.f);
  EXPECT_FLOAT_EQ(enemy->GetAttackRadius(BulletType::Nuke), 6.f);
  EXPECT_FLOAT_EQ(enemy->GetAttackRadius(BulletType::Bullet), 1.5f);
}

TEST_F(EnemyBaseTest, RandomNukesLandWithinTheFlooredRowOfTheCorridor) {
  actors_test::Arena arena;
  // Rows below zero: truncating z would pick row 0, which has no edges here.
  ActiveStage(-3.f, 0.5f, {{-1, {10, 14}}, {-2, {10, 14}}});
  auto data = Data();
  data->sndBulletType = BulletType::Nuke;
  data->sndBulletCount = 6;
  std::vector<Vector3> targets;
  RunHooks::nukeMarker = [&](Vector3 at, Bullet* bullet, float) {
    targets.push_back(at);
    EXPECT_NE(bullet, nullptr);
  };
  Spawn({12.f, 0.f, -1.f}, data)->DeployNukeRandomTarget(false);
  ASSERT_EQ(targets.size(), 6u);
  for (const Vector3& t : targets) {
    // Targets keep one unit away from the corridor's edges at 10 and 14, hence 11 to 13.
    EXPECT_GE(t.x, 11.f);
    EXPECT_LE(t.x, 13.f);
    EXPECT_LT(t.z, 0.f);
  }
  // The second enemy is set up from this same data object, so a count of zero reaches it and no
  // marker appears.
  data->sndBulletCount = 0;
  targets.clear();
  Spawn({12.f, 0.f, -1.f}, data)->DeployNukeRandomTarget(true);
  EXPECT_TRUE(targets.empty());
}

}  // namespace
