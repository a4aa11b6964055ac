/*
 * Fires bullets through the arena's manager into small hand-built scenes, advances the game frame
 * by frame and checks where each bullet ends, whom it hurts and by how much. The fixture supplies
 * a run with a mech, an enemy shooter, and hooks that hand out its own ability stats and fixed
 * penalties. A typical test places blocks, steps once, fires, then steps long enough for the
 * flight, so most numbers rest on speed times time at 60 frames per second unless a step length is
 * given. Bullets come from pools and are reused, so some tests hide them or rewind a pool between
 * shots.
 */
#include "game/actors/Bullet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "game/actors/BulletNuke.h"
#include "game/actors/CameraManager.h"
#include "game/actors/CameraShakeApply.h"
#include "game/data/Const.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using actors_test::FakeEnemy;
using actors_test::FakeHazard;
using actors_test::FakeMech;
using actors_test::FakeWall;
using engine::Quaternion;
using engine::Vector3;

// Identity faces +z, so a shot with kNorth travels along z and one with kEast along x.
const Quaternion kNorth = Quaternion::identity();
const Quaternion kEast = Quaternion::LookRotation(Vector3::right());

class BulletTest : public actors_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    arena = std::make_unique<actors_test::Arena>(6);
    // The mech waits 20 units behind the origin, clear of shots fired north. Tests that need it
    // hit move it first.
    mech = Make<FakeMech>("Mech", {0.f, 0.f, -20.f});
    mech->gameObject().set_layer(Const::LAYER_PLAYER);
    game = MakeGame(mech);
    // The hook returns the address of the fixture's own stats, so a test can switch bouncyWall or
    // piercing at any moment without installing a new hook.
    RunHooks::abilityStats = [this] { return &stats; };
    // Both penalties are negative fractions that end up in a bullet's damagePenalty: -0.25 leaves
    // 0.75 of the damage.
    RunHooks::bouncePenalty = [] { return -0.3f; };
    RunHooks::piercePenalty = [] { return -0.25f; };
    shooter = Make<FakeEnemy>("Shooter");
  }

  // A solid block on `layer` centred at `at` with size `size`.
  template <class T = FakeWall>
  static T* Block(Vector3 at, Vector3 size, int layer = Const::LAYER_OBSTACLE) {
    // Half of `size` lies on each side of `at`: a wall at z = 3 that is 0.1 thick spans 2.95 to
    // 3.05.
    T* block = Make<T>("Block", at);
    block->gameObject().set_layer(layer);
    block->gameObject().template AddComponent<engine::BoxCollider>()->set_size(size);
    return block;
  }
  // A target is 1 deep, so one placed at z = 4 is first met at z = 3.5.
  static FakeEnemy* Target(Vector3 at) { return Block<FakeEnemy>(at, {1.f, 2.f, 1.f}, Const::LAYER_SOLDIER); }

  Bullet* Fire(BulletType type, Vector3 pos, Quaternion rot, Shooter* by) {
    return arena->manager->OnShoot(type, by, pos, rot);
  }
  Bullet* Fire(BulletType type, Vector3 pos, Quaternion rot, Shooter* by, Vector3 target) {
    return arena->manager->OnShoot(type, by, pos, rot, target);
  }

  // The fixture owns the arena; the mech, game and shooter below are plain pointers to objects
  // made in the scene.
  std::unique_ptr<actors_test::Arena> arena;
  FakeMech* mech = nullptr;
  Game* game = nullptr;
  FakeEnemy* shooter = nullptr;
  AbilityStats stats;
};

TEST_F(BulletTest, EachKindTakesItsSpeedFromTheRunTuningWhenShown) {
  GameData& data = *game->data;
  // These values change after the arena is built, so matching speeds show that a bullet reads the
  // tuning when it is shown, not when its pool is filled.
  data.bulletSpeed = 6.5f;
  data.grenadeSpeed = 7.f;
  const std::pair<BulletType, float> kinds[] = {
      {BulletType::Bullet, 6.5f},      {BulletType::Cannon, data.cannonSpeed},
      {BulletType::Missile, 10.f},     {BulletType::Grenade, 7.f},
      {BulletType::Nuke, 30.f},        {BulletType::FlameHitBox, 15.f},
      {BulletType::FastBullet, 24.f},  {BulletType::Fireblast, 15.f},
      {BulletType::NapalmGrenade, 7.f}, {BulletType::BulletPlayer, 14.f},
      {BulletType::BulletAir, 4.f}};
  for (const auto& [type, speed] : kinds) {
    SCOPED_TRACE(EnumText::Name(type));
    EXPECT_FLOAT_EQ(Fire(type, Vector3::zero(), kNorth, shooter)->speed, speed);
  }
  // With the Game gone there is no tuning to read, and a fast bullet falls back to 10 instead of
  // 24.
  engine::DestroyImmediate(&game->gameObject());
  EXPECT_FLOAT_EQ(Fire(BulletType::FastBullet, Vector3::zero(), kNorth, shooter)->speed, 10.f);

  game = MakeGame(mech);
  // This bullet still carries 6.5 from its shot in the loop. Showing it again as kind None finds
  // no speed to take, so it logs the kind and keeps the old value.
  Bullet* odd = arena->Flying(BulletType::Bullet).at(0);
  odd->set_active(false);
  odd->bType = BulletType::None;
  engine::LogCapture log;
  odd->set_active(true);
  EXPECT_TRUE(log.Contains("undefined bulletType None"));
  EXPECT_FLOAT_EQ(odd->speed, 6.5f);  // kept
  log.Clear();
  // Stepping a bullet of no known kind logs as well and must not move it at all.
  const Vector3 before = odd->transform().position();
  Step();
  EXPECT_TRUE(log.Contains("bullet type undefined None"));
  EXPECT_EQ(odd->transform().position(), before);
}

TEST_F(BulletTest, AShotFromBehindAWallStopsOnItsFirstFrame) {
  Block({0.f, 1.f, 0.5f}, {4.f, 2.f, 0.2f});
  Step();
  // The wall ends at z = 0.6 and the bullet starts at z = 1 flying away from it, so a forward cast
  // could never meet it. The stop has to come from looking back toward the shooter's side on the
  // first frame.
  Bullet* bullet = Fire(BulletType::Bullet, {0.f, 1.f, 1.f}, kNorth, shooter);  // muzzle past the wall
  Step();
  EXPECT_FALSE(bullet->active());
  EXPECT_FALSE(bullet->justShot());
}

TEST_F(BulletTest, WallsStopStraightKindsAndWaterLetsEveryKindPass) {
  struct Case {
    BulletType type;
    bool water;
    bool stops;
  };
  const Case cases[] = {{BulletType::Bullet, false, true},     {BulletType::FastBullet, false, true},
                        {BulletType::BulletAir, false, true},  {BulletType::Cannon, false, true},
                        {BulletType::Missile, false, true},    {BulletType::BulletPlayer, false, true},
                        {BulletType::Bullet, true, false},     {BulletType::FastBullet, true, false},
                        {BulletType::BulletPlayer, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumText::Name(c.type) + (c.water ? " over water" : " into a wall"));
    FakeWall* wall = Block({0.f, 1.f, 3.f}, {4.f, 2.f, 0.1f});  // thin: a fast bullet crosses it in a frame
    wall->water = c.water;
    Step();
    Bullet* bullet = Fire(c.type, {0.f, 1.f, 2.f}, kNorth, c.type == BulletType::BulletPlayer ? nullptr : shooter);
    bullet->forward = Vector3::forward();
    // At 1/30 s a fast bullet moves 24 / 30 = 0.8 per frame, from 2.8 to 3.6, and is never inside
    // the wall at a frame's end. The sweep between positions has to find it. Twelve frames also
    // give the slowest kind, at 4 per second, 1.6 units, enough to pass z = 3.
    Step(12, 1.f / 30.f);
    EXPECT_EQ(bullet->active(), !c.stops);
    if (c.stops) {
      EXPECT_LT(bullet->transform().position().z, 3.f);
      // A missile steers toward the mech as it flies, so its height need not stay at the muzzle's.
      if (c.type != BulletType::Missile) {
        EXPECT_FLOAT_EQ(bullet->transform().position().y, 1.f);
      }
    } else {
      EXPECT_GT(bullet->transform().position().z, 3.f);
    }
    // Bullets and wall are cleared so that the next case meets just its own block.
    arena->manager->HideAll();
    engine::DestroyImmediate(&wall->gameObject());
  }
}

TEST_F(BulletTest, AWallRightBehindWaterStopsABulletThatCrossesBothInOneFrame) {
  Block({0.f, 1.f, 1.f}, {4.f, 2.f, 0.4f})->water = true;
  // The water spans z = 0.8 to 1.2 and the wall starts at 1.5. A sweep that looked at its nearest
  // hit alone would find the water, let the bullet pass and miss the wall.
  Block({0.f, 1.f, 1.6f}, {4.f, 2.f, 0.2f});
  Step();
  Bullet* bullet = Fire(BulletType::FastBullet, {0.f, 1.f, 0.f}, kNorth, shooter);
  Step(1, 0.1f);  // 2.4 units: over the water and into the wall
  EXPECT_FALSE(bullet->active());
  EXPECT_LT(bullet->transform().position().z, 1.6f);
}

TEST_F(BulletTest, AMechBulletBouncesTwiceOffWallsThenStopsWithThePenaltyAddedOnce) {
  stats.bouncyWall = true;
  // The inner faces are at x = 2.9 and -2.9. Bounces come after about 2.9 and 8.7 units of travel
  // and the third contact at about 14.5. Each 27 frames cover 6.3 units, so the three checks at
  // 6.3, 12.6 and 18.9 fall after one contact each.
  Block({3.f, 1.f, 0.f}, {0.2f, 2.f, 10.f});
  Block({-3.f, 1.f, 0.f}, {0.2f, 2.f, 10.f});
  Step();
  Bullet* bullet = Fire(BulletType::BulletPlayer, {0.f, 1.f, 0.f}, kEast, mech);
  Step(27);  // 14 units per second: the east wall
  EXPECT_EQ(bullet->BounceCount(), 1u);
  EXPECT_LT(bullet->transform().forward().x, -0.99f);
  EXPECT_FLOAT_EQ(bullet->damagePenalty, -0.3f);
  Step(27);  // the west wall
  EXPECT_EQ(bullet->BounceCount(), 2u);
  // The second bounce must not add the penalty again, which would give -0.6.
  EXPECT_FLOAT_EQ(bullet->damagePenalty, -0.3f);
  EXPECT_TRUE(bullet->active());
  Step(27);
  EXPECT_FALSE(bullet->active());

  // Without the ability the same shot ends at the east wall and counts no bounce.
  stats.bouncyWall = false;
  Bullet* plain = Fire(BulletType::BulletPlayer, {0.f, 1.f, 0.f}, kEast, mech);
  Step(27);
  EXPECT_FALSE(plain->active());
  EXPECT_EQ(plain->BounceCount(), 0u);
}

TEST_F(BulletTest, AMechBulletHurtsTheFirstLivingEnemyOnItsLineAndPushesIt) {
  FakeEnemy* dead = Target({0.f, 1.f, 2.f});
  // The dead enemy stands nearer on the same line, so the bullet has to skip it and go on to the
  // living one.
  dead->dead = true;
  FakeEnemy* alive = Target({0.f, 1.f, 4.f});
  alive->data.pushBackForce = 5.f;
  mech->damageDealt = 101;
  mech->critical = true;
  Step();
  Bullet* bullet = Fire(BulletType::BulletPlayer, {0.f, 1.f, 0.f}, kNorth, mech);
  bullet->damagePenalty = -0.25f;  // as after a bounce
  Step(30);
  EXPECT_TRUE(dead->hits.empty());
  ASSERT_EQ(alive->hits.size(), 1u);
  EXPECT_EQ(alive->hits[0], std::make_pair(75, true));  // 0.75 × 101, truncated
  ASSERT_EQ(alive->pushes.size(), 1u);
  // The push is the flight direction times the enemy's pushBackForce: (0, 0, 1) times 5.
  EXPECT_NEAR(Vector3::Distance(alive->pushes[0], {0.f, 0.f, 5.f}), 0.f, 1e-4f);
  EXPECT_FALSE(bullet->active());
}

TEST_F(BulletTest, AnEnemyJustBeforeAWallIsHitInTheFrameTheWallEndsTheBullet) {
  FakeEnemy* enemy = Block<FakeEnemy>({0.f, 1.f, 0.8f}, {1.f, 2.f, 0.4f}, Const::LAYER_SOLDIER);
  // The enemy spans z = 0.6 to 1.0 and the wall starts at 1.2. Ending the bullet at the wall
  // before looking for enemies along the same stretch would lose this hit.
  Block({0.f, 1.f, 1.3f}, {4.f, 2.f, 0.2f});
  Step();
  Bullet* bullet = Fire(BulletType::BulletPlayer, {0.f, 1.f, 0.f}, kNorth, nullptr);
  Step(1, 0.1f);  // one step of 1.4 units crosses both
  EXPECT_FALSE(bullet->active());
  EXPECT_EQ(enemy->hits.size(), 1u);
}

TEST_F(BulletTest, ABulletBornInsideAnEnemyHitsItByTheShortRayBackOnceOut) {
  // The enemy reaches from z = -0.5 to 1.5 around the muzzle. After 5 frames the bullet is at
  // about 1.17, still inside; after 15 it is at 3.5, and the ray cast backward has met the far
  // face.
  FakeEnemy* enemy = Block<FakeEnemy>({0.f, 1.f, 0.5f}, {1.f, 2.f, 2.f}, Const::LAYER_SOLDIER);
  Step();
  Bullet* bullet = Fire(BulletType::BulletPlayer, {0.f, 1.f, 0.f}, kNorth, nullptr);
  Step(5);  // still inside: neither cast starts outside it
  EXPECT_TRUE(enemy->hits.empty());
  Step(10);
  EXPECT_EQ(enemy->hits.size(), 1u);
  EXPECT_FALSE(bullet->active());
}

TEST_F(BulletTest, APiercingBulletHurtsEveryEnemyOnItsLineOnceWithThePenaltyAfterTheFirst) {
  stats.piercing = true;
  mech->damageDealt = 101;
  std::vector<FakeEnemy*> line;
  // The targets span 1.5 to 2.5, 2.4 to 3.4 and 4.5 to 5.5. Between 2.4 and 2.5 the bullet is
  // inside two at once, and it must still hurt each of them exactly once.
  for (float z : {2.f, 2.9f, 5.f}) line.push_back(Target({0.f, 1.f, z}));  // the first two overlap
  Step();
  Bullet* bullet = Fire(BulletType::BulletPlayer, {0.f, 1.f, 0.f}, kNorth, mech);
  Step(60);
  EXPECT_TRUE(bullet->active());
  EXPECT_TRUE(bullet->piercing);
  std::vector<int> dealt;
  for (FakeEnemy* enemy : line) {
    ASSERT_EQ(enemy->hits.size(), 1u);
    dealt.push_back(enemy->hits[0].first);
  }
  // The first enemy takes the full 101, the later ones 0.75 × 101 cut to 75. The penalty does not
  // build up, or the third would take 50.
  EXPECT_EQ(dealt, (std::vector<int>{101, 75, 75}));
  EXPECT_FLOAT_EQ(bullet->damagePenalty, -0.25f);
}

TEST_F(BulletTest, ACollideronTheEnemyMaskThatIsNoEnemyIsLoggedAndFlownThrough) {
  // The block sits on a layer the bullet searches for enemies but carries no enemy component.
  // After 15 frames the bullet has gone 3.5 units, past the far face at 2.5.
  Block<FakeWall>({0.f, 1.f, 2.f}, {1.f, 2.f, 1.f}, Const::LAYER_TURRET);
  Step();
  engine::LogCapture log;
  Bullet* bullet = Fire(BulletType::BulletPlayer, {0.f, 1.f, 0.f}, kNorth, mech);
  Step(15);
  EXPECT_TRUE(log.Contains("could not find enemy! this should never happen.. Block", engine::LogLevel::Error));
  EXPECT_TRUE(bullet->active());
}

TEST_F(BulletTest, AGrenadeArcsToItsTargetAndHurtsOnlyWithinItsRadius) {
  shooter->radius = 1.5f;
  shooter->damage = 60;
  struct Case {
    const char* name;
    float mechX;
    bool hurts;
  };
  for (const Case c : {Case{"2 from the landing point", 2.f, false}, Case{"1 from it", 1.f, true}}) {
    SCOPED_TRACE(c.name);
    mech->taken.clear();
    mech->transform().set_position({c.mechX, 0.f, 6.f});
    Bullet* grenade = Fire(BulletType::Grenade, {0.f, 1.f, 0.f}, kNorth, shooter, {0.f, 0.f, 6.f});
    const float ttl = grenade->ttl;
    // The flight time is the straight distance, not the arc's length, divided by 6: √37 / 6 is
    // about 1.01 s.
    EXPECT_NEAR(ttl, Vector3::Distance({0.f, 1.f, 0.f}, {0.f, 0.f, 6.f}) / 6.f, 1e-5f);
    int frames = 0;
    float peak = 0.f;
    // The frame limit keeps a grenade that never explodes from hanging the test.
    while (grenade->active() && frames < 200) {
      Step();
      ++frames;
      peak = std::max(peak, grenade->transform().position().y);
    }
    EXPECT_NEAR(peak, 0.5f + 2.f, 0.05f);  // the straight line's middle plus the arc's height
    // The explosion falls on a whole frame, so it may differ from ttl by up to one.
    EXPECT_NEAR(static_cast<float>(frames) / 60.f, ttl, 1.f / 60.f + 1e-4f);
    EXPECT_EQ(mech->taken.size(), c.hurts ? 1u : 0u);
    if (c.hurts) {
      EXPECT_EQ(mech->taken[0], std::make_pair(60, DamageType::Explosion));
    }
  }
  mech->taken.clear();
  // The far target keeps the grenade in flight, so the explosion can come from the calls alone.
  // The mech is about 6 units away, beyond the radius of 1.5: it is hurt because it is passed in
  // as the contact. The second call must find the grenade already spent.
  Bullet* touching = Fire(BulletType::Grenade, {0.f, 1.f, 0.f}, kNorth, shooter, {0.f, 0.f, 40.f});
  touching->OnGrenadeExplode(mech);  // the mech's trigger met it on the way
  touching->OnGrenadeExplode(mech);  // a second contact in the same step
  EXPECT_EQ(mech->taken.size(), 1u);
  EXPECT_FALSE(touching->active());
}

TEST_F(BulletTest, AMissileTurnsTowardTheMechAndExplodesWhenItsTimeIsUp) {
  mech->transform().set_position({10.f, 0.f, 0.f});
  // So wide a radius reaches the mech wherever the missile ends, so the test does not depend on
  // its exact path.
  shooter->radius = 100.f;
  Bullet* missile = Fire(BulletType::Missile, {0.f, 1.f, 0.f}, kNorth, shooter);
  EXPECT_FLOAT_EQ(missile->ttl, 3.f);
  Step(30);
  EXPECT_GT(missile->transform().forward().x, 0.5f);
  // The homing fades by 0.1 per second, leaving 2.95 after half a second.
  EXPECT_NEAR(missile->homingSpeed, 3.f - 0.1f * 0.5f, 1e-3f);
  // Together with the 30 frames above this makes 181, one past the 3 s lifetime.
  Step(151);
  EXPECT_FALSE(missile->active());
  EXPECT_EQ(mech->taken.size(), 1u);

  mech->taken.clear();
  mech->transform().set_position({0.f, 0.f, 10.f});
  // The radius is still 100, so a blast at this wall would reach the mech, and an empty list means
  // there was none.
  Block({0.f, 1.f, 3.f}, {4.f, 2.f, 0.2f});
  Step();
  Bullet* walled = Fire(BulletType::Missile, {0.f, 1.f, 0.f}, kNorth, shooter);
  Step(30);
  EXPECT_FALSE(walled->active());
  EXPECT_TRUE(mech->taken.empty());  // a wall stops it without a blast
}

TEST_F(BulletTest, AFlameHitBoxEndsAtMostOfItsFlight) {
  Bullet* flame = Fire(BulletType::FlameHitBox, {0.f, 1.f, 0.f}, kNorth, shooter, {0.f, 1.f, 15.f});
  Step(50);  // 0.83 s of a 1 s flight
  EXPECT_TRUE(flame->active());
  // Two more frames bring the flight to 0.867 s, so the end lies between that and 0.833 s.
  Step(2);
  EXPECT_FALSE(flame->active());
}

TEST_F(BulletTest, AFireBlastLingersStillAtAWallAndAStaleHideSparesItsNextFlight) {
  Block({0.f, 1.f, 2.f}, {4.f, 2.f, 0.2f});
  Step();
  Bullet* blast = Fire(BulletType::Fireblast, {0.f, 1.f, 0.f}, kNorth, shooter);
  // The wall's face is 1.9 away, about 8 frames at 15 per second. The blast then lingers 0.8 s
  // from the stop, to about frame 56, which falls between the checks at 50 and 60.
  Step(10);
  ASSERT_TRUE(blast->disabled);
  const Vector3 stopped = blast->transform().position();
  Step(40);
  EXPECT_TRUE(blast->active());
  EXPECT_EQ(blast->transform().position(), stopped);
  Step(10);
  EXPECT_FALSE(blast->active());

  // Hidden by a new stage while lingering, then launched again at once.
  Bullet* again = Fire(BulletType::Fireblast, {0.f, 1.f, 0.f}, kNorth, shooter);
  Step(10);
  ASSERT_TRUE(again->disabled);
  arena->manager->HideAll();
  // Rewinding the pool makes the next shot take the same bullet as the first one, as the assertion
  // confirms. It starts at x = 5, clear of the wall, so nothing but an old timer could hide it
  // here.
  arena->pools[BulletType::Fireblast]->currentId = 0;
  Bullet* next = Fire(BulletType::Fireblast, {5.f, 1.f, 0.f}, kNorth, shooter);
  ASSERT_EQ(next, blast);
  Step(48);  // past the old flight's 0.8 s
  EXPECT_TRUE(next->active());
}

TEST_F(BulletTest, NapalmBurnsOnTheGroundPlaneAtItsRateForItsTime) {
  shooter->radius = 1.5f;
  shooter->damage = 20;
  // Seen from the landing point the mech is 1 away on the ground and over 4 in space. A burn that
  // measured height too would miss with a radius of 1.5.
  mech->transform().set_position({1.f, 4.f, 6.f});  // high above, but within reach on the ground plane
  Bullet* napalm = Fire(BulletType::NapalmGrenade, {0.f, 1.f, 0.f}, kNorth, shooter, {0.f, 0.f, 6.f});
  std::vector<float> burns;
  std::size_t seen = 0;
  for (int frame = 0; frame < 6 * 60 && napalm->active(); ++frame) {
    Step();
    // A longer list of hits means the mech was burned in this frame, so the clock is noted for the
    // spacing checks.
    if (mech->taken.size() > seen) {
      burns.push_back(engine::Time::time);
      seen = mech->taken.size();
    }
  }
  ASSERT_GE(burns.size(), 10u);
  // Burns at least 0.2 s apart over 3 s allow 15 gaps, hence 16 burns at the most.
  EXPECT_LE(burns.size(), 16u);
  for (std::size_t i = 1; i < burns.size(); ++i) EXPECT_GE(burns[i] - burns[i - 1], 0.2f - 1e-4f);
  EXPECT_LE(burns.back() - burns.front(), 3.f);
  EXPECT_EQ(mech->taken[0], std::make_pair(20, DamageType::Explosion));
  EXPECT_FALSE(napalm->active());
  EXPECT_NEAR(engine::Time::time, 1.f + 3.f + 1.f, 0.15f);  // flight, burn, one more second

  mech->taken.clear();
  mech->transform().set_position({2.f, 0.f, 6.f});  // out of reach
  Bullet* far = Fire(BulletType::NapalmGrenade, {0.f, 1.f, 0.f}, kNorth, shooter, {0.f, 0.f, 6.f});
  Step(330);
  EXPECT_TRUE(mech->taken.empty());
  EXPECT_FALSE(far->active());
}

TEST_F(BulletTest, ANukeGoesOffOnceAtItsFirstContactAndShakesTheCamera) {
  engine::GameObject* cams = engine::GameObject::Create("Cameras");
  // The manager's object stays inactive until its camera slot is filled, because enabling it shows
  // the start camera.
  cams->SetActive(false);
  auto* manager = cams->AddComponent<CameraManager>();
  engine::GameObject* cam = engine::GameObject::Create("Camera");
  manager->cameras[0] = cam->AddComponent<engine::Camera>();
  auto* shaker = cam->AddComponent<engine::CameraShaker>();
  cam->AddComponent<CameraShakeApply>();
  cams->SetActive(true);
  shooter->radius = 2.f;
  shooter->damage = 90;
  mech->transform().set_position({1.f, 0.f, 8.f});
  Block({0.f, -0.5f, 8.f}, {20.f, 1.f, 20.f}, Const::LAYER_FLOOR);   // the floor
  // The nuke falls 0.5 per frame, and the crate's top at 0.4 and the floor's at 0 both lie within
  // the last one. Two contacts must still give one hit, one shake and one blast effect.
  Block({0.f, 0.2f, 8.f}, {0.5f, 0.4f, 0.5f}, Const::LAYER_DEFAULT);  // a crate met in the same step
  Step();
  Bullet* nuke = Fire(BulletType::Nuke, {0.f, 25.f, 8.f}, Quaternion::LookRotation(Vector3::down()), shooter,
                      {0.f, 0.f, 8.f});
  Step(60);
  EXPECT_FALSE(nuke->active());
  EXPECT_EQ(mech->taken.size(), 1u);
  EXPECT_EQ(shaker->activeShakeCount(), 1);
  int blasts = 0;
  for (const auto& item : VfxGrenadePool::Instance()->pool) blasts += item->active() ? 1 : 0;
  EXPECT_EQ(blasts, 1);
}

TEST_F(BulletTest, ANukeThatMeetsNothingGoesOffWhenItsFlightIsUp) {
  shooter->radius = 2.f;
  mech->transform().set_position({0.f, 0.f, 8.f});
  Bullet* nuke = Fire(BulletType::Nuke, {0.f, 25.f, 8.f}, Quaternion::LookRotation(Vector3::down()), shooter,
                      {0.f, 0.f, 8.f});
  // No colliders stand in the way, so the 25 units at 30 per second last 50 frames; the checks sit
  // one frame to each side.
  Step(49);  // 25 / 30 s
  EXPECT_TRUE(nuke->active());
  Step(2);
  EXPECT_FALSE(nuke->active());
  EXPECT_EQ(mech->taken.size(), 1u);
}

TEST_F(BulletTest, AnEnemySideBulletDealsItsShootersDamage) {
  shooter->damage = 33;
  FakeHazard* cannon = Make<FakeHazard>("Cannon");
  cannon->data.damage = 70;
  EXPECT_EQ(Fire(BulletType::Bullet, Vector3::zero(), kNorth, shooter)->GetDamage(), 33);
  EXPECT_EQ(Fire(BulletType::Cannon, Vector3::zero(), kNorth, cannon)->GetDamage(), 70);
  // A mech as shooter, or none, gives an enemy-side bullet no damage to deal.
  EXPECT_EQ(Fire(BulletType::Bullet, Vector3::zero(), kNorth, mech)->GetDamage(), 0);
  EXPECT_EQ(Fire(BulletType::Bullet, Vector3::zero(), kNorth, nullptr)->GetDamage(), 0);
}

TEST_F(BulletTest, AReflectionMirrorsTheForwardAxisAboutTheNormal) {
  Bullet* bullet = Fire(BulletType::BulletPlayer, Vector3::zero(), Quaternion::LookRotation({1.f, 0.f, 1.f}), mech);
  engine::RaycastHit hit;
  // With direction d and normal n the mirror is d - 2(d·n)n: heading (1, 0, 1) against a normal of
  // (-1, 0, 0) turns x around and keeps z.
  hit.normal = Vector3::left();
  bullet->RotateOnCollision(hit);
  EXPECT_NEAR(Vector3::Distance(bullet->transform().forward(), Vector3(-1.f, 0.f, 1.f).normalized()), 0.f, 1e-5f);
}

}  // namespace
