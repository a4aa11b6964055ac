/*
 * Checks when a Weapon fires, which bullets leave it and where they point, and how the pools
 * behind it aim and hide them. Guns hang under a fake mech or enemy; shots land in the arena's
 * pools and are read back through Flying. Timing tests set the firing flag and let Step run the
 * weapon, while pattern tests call OnShoot directly and so skip the timer. The mech's ability
 * stats live in the fixture, and the hook hands out their address, so a test changes them in
 * place.
 */
#include "game/actors/Weapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/actors/BallisticPool.h"
#include "game/data/Const.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using actors_test::FakeEnemy;
using actors_test::FakeMech;
using engine::Quaternion;
using engine::Vector3;

// Yaw of a direction in degrees, clockwise from +z seen from above.
float Yaw(Vector3 dir) { return std::atan2(dir.x, dir.z) * 57.2957795f; }

class WeaponTest : public actors_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    arena = std::make_unique<actors_test::Arena>(12);
    mech = Make<FakeMech>("Mech");
    game = MakeGame(mech);
    RunHooks::abilityStats = [this] { return &stats; };
  }

  // A gun under `owner`, its muzzle 1 above the owner and its barrel along +z.
  Weapon* Gun(Shooter* owner, BulletType type) {
    // The owner is given only as the parent in the hierarchy, which is the one link this helper
    // makes between gun and shooter. The object stays inactive until the bullet kind and the
    // muzzle are set, so activation finds them ready.
    engine::GameObject* go = engine::GameObject::Create("Weapon", &owner->transform());
    go->SetActive(false);
    Weapon* weapon = go->AddComponent<Weapon>();
    weapon->bulletType = type;
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", &go->transform());
    muzzle->transform().set_localPosition({0.f, 1.f, 0.f});
    weapon->muzzlePivot = &muzzle->transform();
    go->SetActive(true);
    return weapon;
  }

  // The mech's gun with a target locked 10 ahead.
  Weapon* MechGun() {
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform().set_position({0.f, 0.f, 10.f});
    // The mech's gun refuses to shoot without a target, so this has to be set before OnShoot is
    // called.
    mech->target = &target->transform();
    return Gun(mech, BulletType::BulletPlayer);
  }

  std::vector<Bullet*> Flying(BulletType type) const { return arena->Flying(type); }

  std::unique_ptr<actors_test::Arena> arena;
  FakeMech* mech = nullptr;
  Game* game = nullptr;
  AbilityStats stats;
};

TEST_F(WeaponTest, TheMechsRateFollowsAttackSpeedWithItsFloor) {
  struct Case {
    float fireRate;
    float attackSpeed;
    float shotsPerSecond;
  };
  // The rate is fireRate x (1 + attackSpeed): 1.5 x 1.5 = 2.25 and 2 x 2 = 4. With -0.99 it would
  // be 0.015, so the floor of 0.1 applies and the delay is 10 s.
  for (const Case c : {Case{1.5f, 0.f, 1.5f}, Case{1.5f, 0.5f, 2.25f}, Case{1.5f, -0.99f, 0.1f}, Case{2.f, 1.f, 4.f}}) {
    SCOPED_TRACE(c.attackSpeed);
    game->data->fireRate = c.fireRate;
    stats.attackSpeed = c.attackSpeed;
    Weapon* weapon = MechGun();
    // The weapon has to start before its delay follows the game data; until then it reports the
    // 0.2 checked below.
    Step();
    EXPECT_NEAR(weapon->ShotDelay(), 1.f / c.shotsPerSecond, 1e-4f);
  }
  RunHooks::abilityStats = nullptr;  // no abilities manager: the plain delay
  EXPECT_NEAR(MechGun()->ShotDelay(), 0.2f, 1e-6f);  // not started yet: the editor's delay
}

TEST_F(WeaponTest, TheFirstShotLeavesOnTheFirstFiringFrameThenOnePerDelay) {
  Weapon* weapon = MechGun();
  // Idle time must not be saved up: after 300 frames the first firing frame gives one shot, not a
  // burst.
  Step(300);  // a long walk without firing
  EXPECT_TRUE(Flying(BulletType::BulletPlayer).empty());
  int shots = 0;
  weapon->OnShootCallback = [&] { ++shots; };
  weapon->firing = true;
  Step();
  EXPECT_EQ(shots, 1);
  // Taking frames as 1/60 s, 1.5 shots per second is one every 40 frames, so the second shot falls
  // within these 60 and the third within the 20 after them.
  Step(60);  // 1.5 shots per second
  EXPECT_EQ(shots, 2);
  Step(20);
  EXPECT_EQ(shots, 3);
}

TEST_F(WeaponTest, AnOwnerThatMayNotShootFreezesTheTimer) {
  FakeEnemy* enemy = Make<FakeEnemy>("Enemy", {0.f, 0.f, 10.f});
  Weapon* weapon = Gun(enemy, BulletType::Bullet);
  weapon->shotTimer = 1.f;
  enemy->canShoot = false;
  weapon->firing = true;
  // Two seconds' worth of frames would use up the 1 s on the timer if it ran. It resumes from 1
  // once shooting is allowed, so the bullet needs about 60 more frames, with one extra for
  // rounding.
  Step(120);
  EXPECT_FLOAT_EQ(weapon->shotTimer, 1.f);
  EXPECT_TRUE(Flying(BulletType::Bullet).empty());
  enemy->canShoot = true;
  Step(61);
  EXPECT_EQ(Flying(BulletType::Bullet).size(), 1u);
}

TEST_F(WeaponTest, EveryAbilityPatternOfTheMechHasItsBulletsAndDirections) {
  struct Case {
    const char* name;
    bool front;
    bool multi;
    bool diagonal;
    std::vector<Vector3> offsets;  // from the muzzle, in the order fired
    std::vector<float> yaws;
  };
  const float o = 0.3f;
  // Front shot puts a pair 0.6 apart sideways, multi shot a pair 0.6 apart along the barrel, and
  // both together the four corners of that square. Diagonal adds bullets at -45 and 45 degrees to
  // whatever flies straight, so all three make 4 + 2 = 6, with none at the centre.
  const Case cases[] = {
      {"plain", false, false, false, {{0, 0, 0}}, {0}},
      {"front shot", true, false, false, {{o, 0, 0}, {-o, 0, 0}}, {0, 0}},
      {"multi shot", false, true, false, {{0, 0, o}, {0, 0, -o}}, {0, 0}},
      {"front and multi", true, true, false, {{o, 0, o}, {-o, 0, o}, {-o, 0, -o}, {o, 0, -o}}, {0, 0, 0, 0}},
      {"diagonal", false, false, true, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, -45, 45}},
      {"all three",
       true,
       true,
       true,
       {{o, 0, o}, {-o, 0, o}, {-o, 0, -o}, {o, 0, -o}, {0, 0, 0}, {0, 0, 0}},
       {0, 0, 0, 0, -45, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arena->manager->HideAll();
    // The pool keeps its place between rows. Starting again at 0 with everything hidden lets
    // shot[i] be matched with the i-th offset and yaw.
    arena->pools[BulletType::BulletPlayer]->currentId = 0;
    stats.frontShot = c.front;
    stats.multiShot = c.multi;
    stats.diagonalShot = c.diagonal;
    Weapon* weapon = MechGun();
    weapon->OnShoot();
    const std::vector<Bullet*> shot = Flying(BulletType::BulletPlayer);
    ASSERT_EQ(shot.size(), c.offsets.size());
    for (std::size_t i = 0; i < shot.size(); ++i) {
      EXPECT_NEAR(Vector3::Distance(shot[i]->transform().position(), Vector3(0, 1, 0) + c.offsets[i]), 0.f, 1e-4f) << i;
      EXPECT_NEAR(Yaw(shot[i]->transform().forward()), c.yaws[i], 1e-3f) << i;
      EXPECT_EQ(shot[i]->gameObject().layer(), Const::LAYER_BULLET_PLAYER);
      EXPECT_EQ(shot[i]->shooter(), mech);
      EXPECT_TRUE(shot[i]->justShot());
    }
    // Otherwise the guns of earlier rows would pile up under the same mech.
    engine::DestroyImmediate(&weapon->gameObject());
  }
}

TEST_F(WeaponTest, TheMechsShotNeedsATargetButNotTheOptionalEffects) {
  // Built with Gun and not MechGun, which would lock a target.
  Weapon* weapon = Gun(mech, BulletType::BulletPlayer);
  engine::LogCapture log;
  weapon->OnShoot();
  EXPECT_TRUE(log.Contains("could not get target! this should not happen", engine::LogLevel::Error));
  EXPECT_TRUE(Flying(BulletType::BulletPlayer).empty());

  // No case point, and no muzzle pool in the scene: the shot still leaves.
  engine::DestroyImmediate(&VfxMuzzlePool::Instance()->gameObject());
  weapon = MechGun();
  weapon->casesVfxTransform = nullptr;
  weapon->OnShoot();
  EXPECT_EQ(Flying(BulletType::BulletPlayer).size(), 1u);
}

TEST_F(WeaponTest, NoWeaponFiresWhileTheMechIsDead) {
  FakeEnemy* enemy = Make<FakeEnemy>("Enemy", {0.f, 0.f, 10.f});
  Weapon* enemyGun = Gun(enemy, BulletType::Bullet);
  // This gun has a target, so the mech's death is the only thing left to stop it.
  Weapon* mechGun = MechGun();
  mech->dead = true;
  int calls = 0;
  enemyGun->OnShootCallback = [&] { ++calls; };
  enemyGun->OnShoot();
  mechGun->OnShoot();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Flying(BulletType::Bullet).empty());
  EXPECT_TRUE(Flying(BulletType::BulletPlayer).empty());
}

TEST_F(WeaponTest, AnEnemyFanIsSymmetricAboutItsAimAtTheMechsBody) {
  struct Case {
    int count;
    float spread;
    std::vector<float> yaws;
  };
  // The enemy stands 10 ahead of the mech, facing it; its aim is the mech's body, 1.2 up.
  for (const Case& c : {Case{1, 15.f, {0.f}}, Case{3, 15.f, {-15.f, 0.f, 15.f}}, Case{2, 20.f, {-10.f, 10.f}},
                        Case{4, 10.f, {-15.f, -5.f, 5.f, 15.f}}}) {
    SCOPED_TRACE(c.count);
    arena->manager->HideAll();
    arena->pools[BulletType::FastBullet]->currentId = 0;
    FakeEnemy* enemy = Make<FakeEnemy>("Enemy", {0.f, 0.f, 10.f});
    Weapon* weapon = Gun(enemy, BulletType::FastBullet);
    weapon->bulletCount = c.count;
    weapon->bulletSpread = c.spread;
    // The aim runs from the enemy's own position, not from the muzzle 1 above it.
    const Vector3 aim = (Vector3(0.f, 1.2f, 0.f) - Vector3(0.f, 0.f, 10.f)).normalized();
    EXPECT_NEAR(Vector3::Distance(weapon->GetShotDirToPlayer().normalized(), aim), 0.f, 1e-5f);
    weapon->OnShoot();
    // Turns each direction into the frame of the aim, so that Yaw reads the offset within the fan.
    // In world terms the centre bullet flies towards -z and would read about 180.
    const Quaternion toAim = Quaternion::Inverse(Quaternion::LookRotation(aim));
    const std::vector<Bullet*> shot = Flying(BulletType::FastBullet);
    ASSERT_EQ(shot.size(), c.yaws.size());
    for (std::size_t i = 0; i < shot.size(); ++i) {
      EXPECT_NEAR(Yaw(toAim * shot[i]->transform().forward()), c.yaws[i], 1e-2f) << i;
      EXPECT_EQ(shot[i]->gameObject().layer(), Const::LAYER_BULLET);
      EXPECT_EQ(shot[i]->shooter(), enemy);
    }
    engine::DestroyImmediate(&enemy->gameObject());
  }
}

TEST_F(WeaponTest, TheRandomPartOfAFanStaysWithinItsWidth) {
  FakeEnemy* enemy = Make<FakeEnemy>("Enemy", {0.f, 0.f, 10.f});
  Weapon* weapon = Gun(enemy, BulletType::Bullet);
  weapon->shootForward = true;  // along the barrel, +z
  weapon->randomSpread = 10.f;
  // A fixed seed makes the 40 draws the same on every run. The value 10 is the full width, so yaws
  // stay within 5 either side, and the checks beyond 2 show that both sides are used.
  engine::Random::InitState(7);
  float lowest = 0.f;
  float highest = 0.f;
  for (int i = 0; i < 40; ++i) {
    arena->manager->HideAll();
    weapon->OnShoot();
    const float yaw = Yaw(Flying(BulletType::Bullet).at(0)->transform().forward());
    lowest = std::min(lowest, yaw);
    highest = std::max(highest, yaw);
  }
  EXPECT_GE(lowest, -5.f - 1e-3f);
  EXPECT_LE(highest, 5.f + 1e-3f);
  EXPECT_LT(lowest, -2.f);
  EXPECT_GT(highest, 2.f);
}

TEST_F(WeaponTest, KindsAnEnemyMayNotFireAreLoggedPerBulletAndNotFired) {
  for (BulletType type : {BulletType::Cannon, BulletType::Nuke, BulletType::FlameHitBox, BulletType::None}) {
    SCOPED_TRACE(EnumText::Name(type));
    FakeEnemy* enemy = Make<FakeEnemy>("Enemy", {0.f, 0.f, 10.f});
    Weapon* weapon = Gun(enemy, type);
    weapon->bulletCount = 2;
    engine::LogCapture log;
    weapon->OnShoot();
    // Exact messages are counted, because two bullets must give two lines and not one for the
    // whole shot.
    int lines = 0;
    for (const auto& entry : log.entries())
      lines += entry.message == "undefined logic for bulletType " + EnumText::Name(type) ? 1 : 0;
    EXPECT_EQ(lines, 2);
    if (type != BulletType::None) {
      EXPECT_TRUE(Flying(type).empty());
    }
  }
}

TEST_F(WeaponTest, APoolAimsAnUnaimedEnemyBulletAtTheMechsDistance) {
  mech->transform().set_position({0.f, 0.f, 0.f});
  BallisticPool* grenades = arena->pools[BulletType::Grenade];
  // An identity rotation counts as unaimed: it faces +z, away from the mech, yet the target is the
  // mech's position. The distance is the root of 37, about 6.083, so ttl is about 1.014.
  Bullet* atMech = grenades->OnShoot(nullptr, {0.f, 1.f, 6.f}, Quaternion::identity());
  EXPECT_EQ(atMech->targetPos, Vector3::zero());
  EXPECT_NEAR(atMech->ttl, Vector3::Distance({0.f, 1.f, 6.f}, Vector3::zero()) / 6.f, 1e-5f);

  const Quaternion east = Quaternion::LookRotation(Vector3::right());
  // A real rotation is kept, and the target lies on the ground along it, about as far off as the
  // mech: 6 along the ground, 6.08 from this height. Hence a range for x and not one value.
  Bullet* ahead = grenades->OnShoot(nullptr, {0.f, 1.f, 6.f}, east);
  EXPECT_FLOAT_EQ(ahead->targetPos.z, 6.f);
  EXPECT_GE(ahead->targetPos.x, 6.f - 1e-4f);
  EXPECT_LE(ahead->targetPos.x, 7.f + 1e-4f);
  EXPECT_FLOAT_EQ(ahead->targetPos.y, 0.f);

  Bullet* given = grenades->OnShoot(nullptr, {0.f, 1.f, 6.f}, east, {3.f, 0.f, 3.f});
  EXPECT_EQ(given->targetPos, Vector3(3.f, 0.f, 3.f));
  EXPECT_EQ(given->startPos, Vector3(0.f, 1.f, 6.f));
  Bullet* mine = arena->pools[BulletType::BulletPlayer]->OnShoot(mech, {0.f, 1.f, 0.f}, east);
  EXPECT_EQ(mine->ttl, 0.f);  // the mech's bullets get no target
}

TEST_F(WeaponTest, TheManagerTakesTheLastPoolOfAKindAndHidesEveryBullet) {
  engine::GameObject* root = engine::GameObject::Create("Manager");
  root->SetActive(false);
  auto* manager = root->AddComponent<BallisticManager>();
  BallisticPool* first = nullptr;
  BallisticPool* second = nullptr;
  // The loop runs over the addresses of the two pointers, so that each new pool is stored in its
  // own variable. The root wakes only after both have their kind.
  for (BallisticPool** pool : {&first, &second}) {
    engine::GameObject* go = engine::GameObject::Create("Pool", &root->transform());
    go->SetActive(pool == &first);  // inactive pools count too
    *pool = go->AddComponent<BallisticPool>();
    (*pool)->bulletType = BulletType::Missile;
  }
  root->SetActive(true);
  EXPECT_EQ(manager->pools.at(BulletType::Missile).get(), second);
  EXPECT_EQ(BallisticManager::Instance(), manager);

  engine::DestroyImmediate(root);
  arena = std::make_unique<actors_test::Arena>(3);
  // Bullets of two kinds are put in flight, so hiding has to reach more than one pool.
  for (int i = 0; i < 3; ++i) arena->manager->OnShoot(BulletType::Bullet, nullptr, Vector3::zero(), Quaternion::identity());
  arena->manager->OnShoot(BulletType::Missile, nullptr, Vector3::zero(), Quaternion::identity());
  arena->manager->HideAll();
  EXPECT_TRUE(Flying(BulletType::Bullet).empty());
  EXPECT_TRUE(Flying(BulletType::Missile).empty());
}

}  // namespace
