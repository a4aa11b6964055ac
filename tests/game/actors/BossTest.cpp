/*
 * Runs the four bosses in a walled room and checks their movement, attacks, splitting, boss bar
 * and death. A test usually tunes a copy of a kind's shipped data, spawns the boss from it, then
 * steps frames and reads the boss's public state or what the hooks recorded. Tuning has to come
 * before the spawn, because the pools are built from that data. Duration ranges are often given
 * equal ends so that timings can be checked exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/actors/enemies/BallMecha.h"
#include "game/actors/enemies/Bomber.h"
#include "game/actors/enemies/Mecha.h"
#include "game/actors/enemies/Splitter.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/SuperMine.h"
#include "tests/game/actors/BossFixtures.h"

namespace {

using actors_test::TestEnemy;
using engine::Vector3;

class BossKindsTest : public actors_test::BossTest {
 protected:
  // A boss of the named kind from its shipped data (tuned by `tune`), activated at pos.
  Enemy* SpawnKind(const std::string& kind, Vector3 pos, const std::function<void(EnemyData&)>& tune = {}) {
    // Each call makes a new copy, so tuning leaves the shipped data alone. Show compares data by
    // pointer and finds the copy unknown, which rebuilds the pools for this kind alone.
    auto data = Shipped(kind.c_str());
    if (tune) tune(*data);
    if (kind == "Mecha") return Spawn<Mecha>(data, pos);
    if (kind == "BallMecha") return Spawn<BallMecha>(data, pos);
    if (kind == "Bomber") return Spawn<Bomber>(data, pos);
    // Any other name ends up here, so a misspelt kind fails in the lookup of its data or in the
    // cast. A failed cast returns null, which callers check before using a boss of a specific
    // type.
    return Spawn<Splitter>(data, pos);
  }

  // The mech stands on the boss for one frame and steps back for another.
  void Touch(const Enemy& boss) {
    // Takes two frames, 0.1 s at kDt, which callers count in when they space their touches.
    mech->transform().set_position(boss.transform().position());
    Step(1, kDt);
    mech->transform().set_position(kAway);
    Step(1, kDt);
  }

  // Steps until `done` holds, at most `seconds`; false when it never did.
  bool StepUntil(const std::function<bool()>& done, float seconds, float dt = kDt) {
    // Tests the condition before each frame, so one that already holds costs no time; the check
    // after the loop covers the last frame stepped.
    for (float t = 0.f; t < seconds; t += dt) {
      if (done()) return true;
      Step(1, dt);
    }
    return done();
  }

  // In degrees from 0 up to 360, so a heading to the left reads 315 and not -45.
  static float Yaw(const Enemy& boss) { return boss.transform().rotation().eulerAngles().y; }

  static constexpr float kDt = 0.05f;
  static constexpr Vector3 kAway{0.f, 0.f, 3.f};
  static inline const char* kKinds[] = {"Mecha", "BallMecha", "Bomber", "Splitter"};
};

// Touches at 0, 0.3 and 0.6 s score one, one and two hits. The last one also shows that a refused
// touch does not restart the wait: counted from 0.3 s, the one at 0.6 s would still be too early.
TEST_F(BossKindsTest, BodyContactHurtsTheMechAtMostOncePerHalfSecond) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    Enemy* boss = SpawnKind(kind, {0.f, 0.f, 20.f});
    Step(1, kDt);
    // The session and mech are shared by all four kinds, so the count is zeroed here, and the boss
    // is hidden and the mech healed at the end of each round.
    game->set_hitsCount(0);
    const int before = mech->hp();
    Touch(*boss);  // at t
    EXPECT_EQ(game->hitsCount(), 1);
    EXPECT_EQ(before - mech->hp(), boss->enemyData().meleeDamage);
    // 0.1 s for the touch and 4 * 0.05 s here put the next touch 0.3 s after the previous one.
    Step(4, kDt);
    Touch(*boss);  // at t + 0.3
    EXPECT_EQ(game->hitsCount(), 1);
    Step(4, kDt);
    Touch(*boss);  // at t + 0.6
    EXPECT_EQ(game->hitsCount(), 2);
    boss->set_active(false);
    mech->set_hp(mech->maxHp());
  }
}

TEST_F(BossKindsTest, TheSplittersBarCountsEveryPieceAndGoesWithTheLastOneWhileATurretLives) {
  auto data = Shipped("Splitter");
  data->HP = 100;
  // A single factor of 1 keeps a piece at exactly 100 hit points, which gives the bar 7 * 100 =
  // 700 for the whole family.
  data->hpPerLevel = {1.f};
  Pools({data});
  // The qualifier is needed because BossTest declares its own Spawn, which hides the one inherited
  // from EnemyTest.
  TestEnemy* turret = EnemyTest::Spawn({5.f, 0.f, 28.f});
  turret->isStatic = true;
  auto* first = Spawn<Splitter>(data, {0.f, 0.f, 15.f});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bars, std::vector<IEnemy*>{first});
  ASSERT_FALSE(sums.empty());
  EXPECT_EQ(sums.back(), (std::pair{700, 700}));

  // The bar goes 700, 660, 630, 600: the blow of 80 finds 30 points left and takes only those, so
  // the excess 50 is not charged to the other pieces.
  first->DoDamage(40, false);
  EXPECT_EQ(sums.back().first, 660);
  first->DoDamage(30, false);  // 30 left
  first->DoDamage(80, false);  // loses only those 30, and splits
  EXPECT_EQ(sums.back().first, 600);
  EXPECT_FALSE(Alive(first));

  const BossLayout& layout = BossLayout::Shipped();
  int killed = 1;
  int lastSum = sums.back().first;
  while (true) {
    // The search runs to its end before any damage is dealt, since a kill changes the list being
    // walked. It settles on the last splitter found and passes over the turret.
    Splitter* piece = nullptr;
    for (const auto& e : manager->alive)
      if (auto* s = dynamic_cast<Splitter*>(e.get())) piece = s;
    if (!piece) break;
    EXPECT_FLOAT_EQ(piece->transform().localScale().x, layout.splitter.sizes[static_cast<std::size_t>(piece->phaseId)]);
    EXPECT_EQ(bars.size(), 1u) << "the bar stays up while pieces live";
    piece->DoDamage(1000, false);
    ++killed;
    // The last piece lowers the flag and sends no new sum, so the loop leaves before comparing.
    // From 600, five kills bring lastSum to 100 and the seventh piece ends it there.
    if (!Splitter::bossLifebar) break;
    EXPECT_EQ(sums.back().first, lastSum - 100);
    lastSum = sums.back().first;
  }
  EXPECT_EQ(killed, 7);
  EXPECT_EQ(lastSum, 100);  // the last piece's points went with its bar
  // A null binding tells the bar to go, although the turret is still among the living.
  EXPECT_EQ(bars.back(), nullptr);
  EXPECT_TRUE(Alive(turret));
  EXPECT_EQ(manager->alive.size(), 1u);
}

TEST_F(BossKindsTest, HeartsDropOnlyFromASplittersLastLivingPiece) {
  // A chance of 1 takes the luck out of the drop, leaving only the rule about who is still alive.
  game->data->dropHeartChanceBoss = 1.f;
  int hearts = 0;
  RunHooks::dropHeart = [&](Vector3, float, bool) { ++hearts; };
  for (bool turretLives : {true, false}) {
    SCOPED_TRACE(turretLives ? "beside a turret" : "alone");
    hearts = 0;
    Splitter* first = dynamic_cast<Splitter*>(SpawnKind("Splitter", {0.f, 0.f, 15.f}));
    ASSERT_NE(first, nullptr);
    TestEnemy* turret = turretLives ? EnemyTest::Spawn({5.f, 0.f, 28.f}) : nullptr;
    first->DoDamage(first->hp(), false);
    // The first piece fell above, so six more kills finish the family of seven.
    for (int kills = 1; kills < 7; ++kills) {
      Splitter* piece = nullptr;
      for (const auto& e : manager->alive)
        if (auto* s = dynamic_cast<Splitter*>(e.get())) piece = s;
      ASSERT_NE(piece, nullptr);
      piece->DoDamage(piece->hp(), false);
    }
    EXPECT_EQ(hearts, turretLives ? 0 : 1);
    // The turret has to be gone before the second round, which needs the splitter alone.
    if (turret) turret->gameObject().SetActive(false);
  }
}

TEST_F(BossKindsTest, ABallStoppedAtTheLimitsLeavesIdleOnceItFacesTheMechAgain) {
  mech->transform().set_position({4.f, 0.f, 0.5f});
  auto* ball = dynamic_cast<BallMecha*>(SpawnKind("BallMecha", {-4.f, 0.f, 8.f}, [](EnemyData& d) {
    // Five seconds of idling is far more than the 2 s allowed below, so an early exit cannot be
    // the idle timer running out. The 20 s of running likewise outlast the 10 s wait for the stop.
    d.idleDurationTime = {5.f, 5.f};
    d.runDurationTime = {20.f, 20.f};
  }));
  ASSERT_NE(ball, nullptr);
  ball->SetState(BallMecha::BallMechaState::Rolling);
  ASSERT_TRUE(StepUntil([&] { return ball->recentCollision; }, 10.f, 0.02f)) << "it rolls to the stage's start";
  EXPECT_LT(ball->transform().position().z, 2.f);
  ASSERT_TRUE(StepUntil([&] { return ball->state == BallMecha::BallMechaState::Idle; }, 3.f, 0.02f));
  const float idleFrom = engine::Time::time;
  ASSERT_TRUE(StepUntil([&] { return ball->state != BallMecha::BallMechaState::Idle; }, 4.f, 0.02f));
  EXPECT_LT(engine::Time::time - idleFrom, 2.f);  // long before its 5 s of idling
  // The flag has to be cleared on the way out of Idle, or the next stop could not be told from
  // this one.
  EXPECT_FALSE(ball->recentCollision);
}

TEST_F(BossKindsTest, AKillAllEndsASplitterPieceWithoutSplittingAndTakesItsBar) {
  auto* piece = dynamic_cast<Splitter*>(SpawnKind("Splitter", {0.f, 0.f, 15.f}));
  ASSERT_NE(piece, nullptr);
  // The piece is in its first phase, where an ordinary kill would split it. The extra frame below
  // catches pieces that would turn up late.
  manager->KillAll();
  EXPECT_TRUE(manager->alive.empty());
  EXPECT_EQ(bars.back(), nullptr);
  EXPECT_EQ(Splitter::piecesAlive, 0);
  Step(1, kDt);
  EXPECT_TRUE(manager->alive.empty());
}

TEST_F(BossKindsTest, TheBombersSpeedFollowsItsHealth) {
  struct Case {
    // The factor slides from the range's first value at full health towards its second at none: at
    // a quarter of health it is 1 + (3 - 1) * 0.75 = 2.5.
    float health;  // of maxHp
    float factor;  // runDurationTime (1, 3)
  } cases[] = {{1.f, 1.f}, {0.5f, 2.f}, {0.25f, 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    auto* bomber = dynamic_cast<Bomber*>(SpawnKind("Bomber", {0.f, 0.f, 12.f}, [](EnemyData& d) {
      d.runDurationTime = {1.f, 3.f};
      d.speed = 1.f;
    }));
    ASSERT_NE(bomber, nullptr);
    bomber->set_hp(static_cast<int>(static_cast<float>(bomber->maxHp()) * c.health));
    EXPECT_FLOAT_EQ(bomber->GetSpeedBuff(), c.factor);
    const Vector3 from = bomber->transform().position();
    // One second at speed 1 covers a distance equal to the factor. The straight-line measure works
    // because the path is too short to reach a wall and bounce.
    Step(10, 0.1f);
    EXPECT_NEAR(Vector3::Distance(from, bomber->transform().position()), c.factor, 1e-3f);
    bomber->set_active(false);
  }
  // Hit points of 0 are refused at load; such a Bomber still moves at its full-health factor.
  auto* bomber = dynamic_cast<Bomber*>(SpawnKind("Bomber", {0.f, 0.f, 12.f}, [](EnemyData& d) {
    d.runDurationTime = {1.f, 3.f};
    d.speed = 1.f;
  }));
  // Health as a share of a zero maximum would be 0 / 0, and the resulting NaN would spread from
  // the speed into the position, hence the finiteness check.
  bomber->set_maxHp(0);
  EXPECT_FLOAT_EQ(bomber->GetSpeedBuff(), 1.f);
  Step(10, 0.1f);
  EXPECT_TRUE(std::isfinite(bomber->transform().position().x));
}

TEST_F(BossKindsTest, ABomberLaysItsFirstMineAtOnceAndThenOneEveryAttackSpell) {
  engine::GameObject* root = engine::GameObject::Create("Obstacles");
  // The manager and its pool are completed while inactive, so the mines are already children of
  // the pool when it is switched on.
  root->SetActive(false);
  root->AddComponent<ObstacleManager>();
  engine::GameObject* pool = engine::GameObject::Create("SuperMines", &root->transform());
  std::vector<SuperMine*> mines;
  for (int i = 0; i < 4; ++i) mines.push_back(engine::GameObject::Create("Mine", &pool->transform())->AddComponent<SuperMine>());
  pool->AddComponent<ObstaclesPool>()->obstacleType = ObstacleType::SuperMine;
  root->SetActive(true);
  const auto laid = [&] {
    int shown = 0;
    for (SuperMine* mine : mines) shown += mine->active() ? 1 : 0;
    return shown;
  };
  Enemy* bomber = SpawnKind("Bomber", {0.f, 0.f, 12.f}, [](EnemyData& d) {
    // These three values reappear on the mine: the spell is the gap between mines, the tell time
    // becomes its fuse and the bullet count its blast count.
    d.attackDurationRange = {2.f, 2.f};
    d.attackTellTime = 3.f;
    d.bulletCount = 6;
  });
  Step(1, 0.1f);
  ASSERT_EQ(laid(), 1);
  EXPECT_EQ(mines[0]->shooter.get(), bomber);
  EXPECT_EQ(mines[0]->blastCount, 6);
  EXPECT_FLOAT_EQ(mines[0]->timeToExplode, 3.f);
  EXPECT_LT(Vector3::Distance(mines[0]->transform().position(), bomber->transform().position()), 0.5f);
  // Eighteen more frames make 1.9 s since the start, just short of the 2 s spell; the two after
  // them reach 2.1 s and bring the second mine.
  Step(18, 0.1f);
  EXPECT_EQ(laid(), 1);
  Step(2, 0.1f);
  EXPECT_EQ(laid(), 2);
}

TEST_F(BossKindsTest, BombersAndSplitterPiecesStartOnTheFourDiagonalsInTurn) {
  for (const char* kind : {"Bomber", "Splitter"}) {
    SCOPED_TRACE(kind);
    const auto data = Shipped(kind);
    Pools({data});  // the warm-up turns some too
    // Both counters are zeroed after the pools are built and before the first boss is shown. Show
    // finds the same data pointer in the manager and does not rebuild, so no further warm-up
    // disturbs the sequence.
    Bomber::rotCount = 0;
    Splitter::rotCount = 0;
    std::vector<float> yaws;
    for (int i = 0; i < 5; ++i) {
      // Shown but not activated, and no frame is stepped, so the yaw read is the starting one. The
      // fifth boss proves that the cycle wraps back to 45.
      Enemy* boss = Show<Enemy>(data, {static_cast<float>(i) - 2.f, 0.f, 15.f});
      yaws.push_back(Yaw(*boss));
    }
    const float expected[] = {45.f, 315.f, 135.f, 225.f, 45.f};
    for (std::size_t i = 0; i < yaws.size(); ++i) EXPECT_NEAR(yaws[i], expected[i], 1e-3f) << i;
    manager->HideAll();
  }
}

TEST_F(BossKindsTest, ABallRollsForHalfTheTimeLeftWhenItIsFormed) {
  auto* ball = dynamic_cast<BallMecha*>(SpawnKind("BallMecha", {0.f, 0.f, 25.f}, [](EnemyData& d) {
    d.runDurationTime = {3.5f, 3.5f};
  }));
  ASSERT_NE(ball, nullptr);
  ball->SetState(BallMecha::BallMechaState::Rolling);
  const float dt = 0.01f;
  // Stays at -1 if the ball never forms, which fails the check below.
  float formedWith = -1.f;
  float rolled = 0.f;
  // The limit of 500 frames is 5 s, longer than the 3.5 s run, so it is reached only if the ball
  // gets stuck in Rolling.
  for (int i = 0; i < 500 && ball->state == BallMecha::BallMechaState::Rolling; ++i) {
    const Vector3 before = ball->transform().position();
    const bool formed = ball->canRoll;
    Step(1, dt);
    // Reads the timer on the frame in which canRoll turns true: 3.5 s less half a second of
    // folding leaves 3 s, so the ball should move for 1.5 s.
    if (!formed && ball->canRoll) formedWith = ball->timer;
    // Only frames that change the position count, which leaves out folding and unfolding although
    // the state is Rolling then too.
    if (Vector3::Distance(before, ball->transform().position()) > 1e-6f) rolled += dt;
  }
  EXPECT_NEAR(formedWith, 3.f, 0.02f);  // the ball clip takes half a second
  EXPECT_NEAR(rolled, formedWith / 2.f, 0.03f);
  EXPECT_EQ(ball->state, BallMecha::BallMechaState::Idle);  // unfolded again
}

TEST_F(BossKindsTest, AMechaDashEndsOneUnitPastTheStagesStartWhereItBegan) {
  auto* mecha = dynamic_cast<Mecha*>(SpawnKind("Mecha", {-1.f, 0.f, 18.f}, [](EnemyData& d) {
    d.idleDurationTime = {1.f, 1.f};
    d.attackDurationRange = {100.f, 100.f};
  }));
  ASSERT_NE(mecha, nullptr);
  ASSERT_TRUE(StepUntil([&] { return mecha->state == Mecha::MechaState::Running; }, 3.f));
  // Taken on entering Running, before canRun allows the dash, so it is the point the dash leaves
  // from and not the spawn point.
  const Vector3 start = mecha->transform().position();
  EXPECT_NE(start.x, -1.f);  // it strafed before
  ASSERT_TRUE(StepUntil([&] { return mecha->canRun; }, 2.f));
  ASSERT_TRUE(StepUntil([&] { return mecha->state == Mecha::MechaState::Shooting; }, 5.f));
  const Vector3 end = mecha->transform().position();
  // The dash runs straight along z: x and y match the start, and z ends at exactly 1.
  EXPECT_FLOAT_EQ(end.x, start.x);
  EXPECT_FLOAT_EQ(end.y, start.y);
  EXPECT_FLOAT_EQ(end.z, kStart + 1.f);
}

TEST_F(BossKindsTest, TheWalkersGunsComeOnOneByOneAndGoOffTogether) {
  auto* mecha = dynamic_cast<Mecha*>(SpawnKind("Mecha", {0.f, 0.f, 18.f}, [](EnemyData& d) {
    d.idleDurationTime = {5.f, 5.f};
    d.attackDurationRange = {100.f, 100.f};
    d.firerate = 4.f;
  }));
  ASSERT_NE(mecha, nullptr);
  const auto& guns = mecha->guns.weapons;
  ASSERT_EQ(guns.size(), 3u);
  // The delay is the inverse of the fire rate: 1 / 4 = 0.25 s.
  for (const auto& gun : guns) EXPECT_FLOAT_EQ(gun->shootDelay, 0.25f);
  const auto on = [&] {
    int n = 0;
    for (const auto& gun : guns) n += gun->firing ? 1 : 0;
    return n;
  };
  // A power of two is exact in binary, so adding up frames brings in little rounding to blur the
  // gaps measured below.
  const float dt = 1.f / 64.f;
  ASSERT_TRUE(StepUntil([&] { return mecha->state == Mecha::MechaState::Shooting; }, 1.f, dt));
  EXPECT_TRUE(guns[0]->firing);
  std::vector<float> cameOn{engine::Time::time};
  for (int frame = 0; frame < 30 && cameOn.size() < guns.size(); ++frame) {
    Step(1, dt);
    // Adds at most one time per frame, so two guns coming on together would show up as a gap of a
    // single frame and fail.
    if (on() > static_cast<int>(cameOn.size())) cameOn.push_back(engine::Time::time);
  }
  ASSERT_EQ(cameOn.size(), guns.size());
  for (std::size_t i = 1; i < cameOn.size(); ++i) {
    // A gun can come on only at a frame's end, so 0.1 s is rounded up: six frames are 0.094 s, too
    // few, and seven are 0.109 s, within the bounds.
    EXPECT_GE(cameOn[i] - cameOn[i - 1], 0.1f - 1e-4f);
    EXPECT_LE(cameOn[i] - cameOn[i - 1], 0.1f + dt + 1e-4f);
  }
  // No frame is stepped before the count, so the guns have to go off within the state change
  // itself.
  mecha->SetState(Mecha::MechaState::Idle);
  EXPECT_EQ(on(), 0);
}

TEST_F(BossKindsTest, AMechaWithoutSpellTimesNeitherFloodsNukesNorStalls) {
  // Gives nukes a pool to fly from; without it the check for none in flight would prove nothing.
  actors_test::Arena arena;
  auto* mecha = dynamic_cast<Mecha*>(SpawnKind("Mecha", {0.f, 0.f, 18.f}, [](EnemyData& d) {
    d.idleDurationTime = {0.f, 0.f};
    d.attackDurationRange = {0.f, 0.f};
    d.HP = 100000000;  // the mech fires at it meanwhile
  }));
  ASSERT_NE(mecha, nullptr);
  int dashes = 0;
  bool wasRunning = false;
  for (int i = 0; i < 200; ++i) {
    Step(1, kDt);
    const bool runningNow = mecha->state == Mecha::MechaState::Running;
    // Counts entries into Running, not frames spent there, so a Mecha stuck in one long dash
    // scores 1 and fails.
    if (runningNow && !wasRunning) ++dashes;
    wasRunning = runningNow;
  }
  EXPECT_TRUE(arena.Flying(BulletType::Nuke).empty());
  EXPECT_GE(dashes, 2);  // every spell dashes at once, and it comes back each time
  EXPECT_TRUE(InRoom(mecha->transform().position()));
}

TEST_F(BossKindsTest, ADeadBossLeavesTheLivingListAtOnce) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    int clears = 0;
    RunHooks::stageClear = [&] { ++clears; };
    Enemy* boss = SpawnKind(kind, {0.f, 0.f, 20.f}, [](EnemyData& d) { d.hpPerLevel = {1.f}; });
    // In its last phase a piece dies without leaving others, so this one kill clears the stage as
    // it does for the other kinds.
    if (auto* piece = dynamic_cast<Splitter*>(boss)) piece->phaseId = piece->splitCount;  // its last phase
    boss->DoDamage(boss->hp(), false);
    EXPECT_FALSE(Alive(boss));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(bars.back(), nullptr);
    // The list, the stage clear and the bar react at once for all four, but the body differs: a
    // splitter is hidden immediately, while the others are still shown after 1.4 s and gone by 1.6
    // s.
    const bool delayed = std::string(kind) != "Splitter";
    EXPECT_EQ(boss->active(), delayed);
    Step(14, 0.1f);
    EXPECT_EQ(boss->active(), delayed);
    Step(2, 0.1f);
    EXPECT_FALSE(boss->active());
  }
}

TEST_F(BossKindsTest, AGlancingTouchTurnsABouncerAwayFromTheWallItsRayMisses) {
  auto* bomber = dynamic_cast<Bomber*>(SpawnKind("Bomber", {0.f, 0.f, 15.f}));
  ASSERT_NE(bomber, nullptr);
  // In the first case the block's face is at x = 1 and the heading runs straight into it. In the
  // others the face is at 1.1 and the block ends at z = 15.5; a heading of 45 degrees reaches that
  // x at z = 16.1, past the corner, so the ray misses. The nearest point, (1.1, 15), still gives a
  // normal along x to mirror on.
  struct Case {
    const char* name;
    float yaw;
    Vector3 block;
    int layer;
    float turnedX;  // sign of the heading's x afterwards
  } cases[] = {
      {"wall ahead: the ray's mirror", 90.f, {1.5f, 0.f, 15.f}, Const::LAYER_OBSTACLE, -1.f},
      {"corner at a glance: the nearest point's mirror", 45.f, {1.6f, 0.f, 15.f}, Const::LAYER_OBSTACLE, -1.f},
      {"water at a glance: walked over", 45.f, {1.6f, 0.f, 15.f}, Const::LAYER_OBSTACLE_WATER, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::BoxCollider* block = Block(c.block, {1.f, 2.f, 1.f});
    block->gameObject().set_layer(c.layer);
    // The block was created since the last frame, so physics has to take in its place before the
    // ray is cast.
    engine::Physics::SyncTransforms();
    bomber->transform().SetPositionAndRotation({0.f, 0.f, 15.f}, engine::Quaternion::Euler(0.f, c.yaw, 0.f));
    bomber->RotateOnCollision(*block);
    EXPECT_EQ(engine::Mathf::Sign(bomber->transform().forward().x), c.turnedX);
    EXPECT_NEAR(bomber->transform().forward().y, 0.f, 1e-5f);
    engine::Destroy(&block->gameObject());
    // A frame of no length lets the destruction take effect without moving the bomber, so the old
    // block is out of the way of the next.
    Step(1, 0.f);
  }
}

TEST_F(BossKindsTest, NoBossLeavesItsRoomInTenMinutes) {
  const int kSeed = 9;  // a draw in which the Mecha once strafed off through a wall it already touched
  Const::godMode = true;
  actors_test::Arena arena;
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    // Seeding again per kind makes each run repeatable by itself, whatever the kinds before it
    // drew.
    engine::Random::InitState(kSeed);
    // From (-5, 24) a heading of 45 degrees meets the far wall's line, z = 30, at x = 1, inside
    // the gate's span of -1.5 to 1.5. The huge hit points outlast ten minutes of the mech's fire.
    Enemy* boss = SpawnKind(kind, {-5.f, 0.f, 24.f}, [](EnemyData& d) {
      d.HP = 100000000;
      d.hpPerLevel = {1.f};
    });
    // The bouncers set off for the gate in the far wall, which their probe ray does not see.
    if (dynamic_cast<Bomber*>(boss) || dynamic_cast<Splitter*>(boss))
      boss->transform().set_rotation(engine::Quaternion::Euler(0.f, 45.f, 0.f));
    const float dt = 1.f / 30.f;
    // Counted over 18000 frames and checked once, so a boss that gets out gives one failure and
    // not thousands.
    int outside = 0;
    for (int frame = 0; frame < 10 * 60 * 30; ++frame) {
      Step(1, dt);
      for (const auto& e : manager->alive)
        if (e && !InRoom(e->transform().position())) ++outside;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(boss->isDead());
    manager->HideAll();
  }
}

}  // namespace
