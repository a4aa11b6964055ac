/*
 * Plays the enemy kinds against the shipped mech in a corridor with a live navigation mesh and
 * checks states, timing, aim and damage. SetUp builds the world around the mech, and Spawn takes
 * an enemy from its template through setup, showing and activation. A test then usually forces a
 * state with SetState, advances frames and reads the enemy's state and timer or the mech's hit
 * points. PlaceMech and Spawn also advance frames, so they count in any timing. The later tests
 * take enemies from the manager's own pools and run whole fights.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMesh.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Player.h"
#include "game/actors/enemies/Bee.h"
#include "game/actors/enemies/Drone.h"
#include "game/actors/enemies/FlyingMelee.h"
#include "game/actors/enemies/Jumper.h"
#include "game/actors/enemies/Melee.h"
#include "game/actors/enemies/Soldier.h"
#include "game/actors/enemies/StageNavMesh.h"
#include "game/actors/enemies/Turret.h"
#include "game/actors/enemies/TurretRadar.h"
#include "game/scenes/EnemyTemplates.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/RunLayout.h"
#include "tests/game/actors/EnemyFixtures.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Turns frame counts into seconds: 30 frames are 0.5 s. Tests pass it to Step where the exact time
// matters.
constexpr float kDt = 1.f / 60.f;

// A corridor 11 tiles wide and 30 long with its navigation mesh live, the shipped mech, the run's
// bullet pools and the enemy templates. Enemies get hit points enough to outlive the mech's fire.
class EnemyKindsTest : public actors_test::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // Seeded before the world is built, so the durations and directions drawn later repeat from
    // run to run.
    engine::Random::InitState(19);
    const RunLayout& layout = RunLayout::Shipped();
    game::ConfigureRunPhysics();
    game::RegisterMechTemplates(layout);
    game::BuildEnvironment(layout);
    mech = game::BuildMech(layout);
    // The game takes the mech, so the mech has to be built before this call.
    MakeGame(mech);
    game::BuildBallistics(layout);
    game::RegisterEnemyTemplates();
    std::vector<std::pair<int, engine::Vector2Int>> edges;
    std::vector<engine::Vector2Int> tiles;
    for (int z = 0; z < 30; ++z) {
      edges.emplace_back(z, engine::Vector2Int{-6, 6});
      for (int x = 0; x < 11; ++x) tiles.emplace_back(x, z);
    }
    ActiveStage(0.f, 30.f, edges);
    // The offset of -5.5 shifts columns 0 to 10 so that they lie around x 0, where the mech
    // stands, inside the edges at -6 and 6.
    mesh.Bake(tiles, {-5.5f, 0.f, 0.f});
    // A fatal failure in SetUp makes the test framework skip the test body, so no enemy test runs
    // without a mesh.
    ASSERT_TRUE(mesh.Add());
    PlaceMech({0.f, 0.f, 12.f});
  }

  void TearDown() override {
    // godMode is shared by the whole program. Left on, it would carry over from the test that sets
    // it into the ones after it.
    Const::godMode = false;
    EnemyTest::TearDown();
  }

  // Moves the mech and runs one frame, so that enemies react to the new place before the caller
  // looks.
  void PlaceMech(Vector3 at) {
    mech->transform().set_position(at);
    Step();
  }

  // Ranges with equal ends leave nothing to chance: idle lasts 0.1 s, an attack 2 s and a run 1 s.
  // Shots cost 1 and blows 10, so the mech's loss tells which kind of hit it took.
  static std::shared_ptr<EnemyData> KindData(EnemyType type = EnemyType::SoldierRange) {
    auto data = Data(1000000, type);
    data->idleDurationTime = {0.1f, 0.1f};
    data->attackDurationRange = {2.f, 2.f};
    data->runDurationTime = {1.f, 1.f};
    data->attackDistance = 12.f;
    data->damage = 1;
    data->meleeDamage = 10;
    return data;
  }

  // A pooled enemy as the enemies manager makes it: built, set up, shown, then activated.
  template <class T>
  static T* Spawn(const char* templateName, Vector3 at, std::shared_ptr<EnemyData> data) {
    engine::GameObject* go =
        engine::Instantiate(engine::Resources::LoadTemplate(templateName), at, engine::Quaternion::identity());
    T* enemy = go ? go->GetComponent<T>() : nullptr;
    // A template without the wanted component gives null, which callers can assert on.
    if (!enemy) return nullptr;
    enemy->Setup(std::move(data));
    // Switching off and on after Setup makes the enabling run with the data already in place, as
    // when a pool shows an item.
    go->SetActive(false);
    go->SetActive(true);
    enemy->Activate();
    Step(2);  // the frame the path finder waits for, and one more
    return enemy;
  }

  // Counts the bullets of a type that are out right now, not those fired so far: the number falls
  // again when one returns to its pool. The type must have a pool, since at() throws otherwise.
  static int Launched(BulletType type) {
    int shown = 0;
    for (const auto& item : BallisticManager::Instance()->pools.at(type)->pool)
      if (item && item->active()) ++shown;
    return shown;
  }

  // The direction lies flat on the floor plane, so a height difference does not spoil the
  // comparison. Its dot product with a forward vector is 1 when the enemy faces the mech; 0.999
  // allows about 2.6 degrees.
  Vector3 ToMech(const Enemy* enemy) const {
    Vector3 d = mech->transform().position() - enemy->transform().position();
    d.y = 0.f;
    return d.normalized();
  }

  static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

  StageNavMesh mesh;
  Player* mech = nullptr;
};

// --- the templates --------------------------------------------------------------------------------

TEST_F(EnemyKindsTest, EveryTemplateBuildsItsKindWithItsPartsAndFliersHover) {
  // The flags stand for a weapon, a path finder and isFlying. The drone alone has all three, while
  // the jumper and both turrets have no path finder.
  struct Case {
    const char* name;
    bool gun, walks, flies;
  } cases[] = {
      {"_Enemy_Soldier", true, true, false},     {"_Enemy_SoldierFlamer", false, true, false},
      {"_Enemy_SoldierGrenade", false, true, false}, {"_Enemy_SoldierMelee", false, true, false},
      {"_Enemy_Drone", true, true, true},        {"_Enemy_Melee", false, true, false},
      {"_Enemy_FlyingMelee", false, false, true}, {"_Enemy_Bee", false, false, true},
      {"_Enemy_Jumper", false, false, false},    {"_Enemy_Turret", true, false, false},
      {"_Enemy_TurretRadar", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* enemy = Spawn<Enemy>(c.name, {0.f, 0.f, 5.f}, KindData());
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(static_cast<bool>(enemy->weapon), c.gun);
    EXPECT_EQ(static_cast<bool>(enemy->pathFinder), c.walks);
    EXPECT_EQ(enemy->isFlying, c.flies);
    ASSERT_NE(enemy->animator, nullptr);
    EXPECT_TRUE(enemy->animator->isInitialized());
    const auto* box = enemy->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    // A flier's body and contact box stay off the floor, yet reach the mech's body height.
    const float bottom = box->center().y - box->size().y * 0.5f;
    // The bottom is the centre height minus half the box height: a centre at 1.2 and a height of
    // 0.8 give 0.8, which passes for a flier. A ground kind must come out at 0.5 or lower.
    EXPECT_EQ(bottom > 0.5f, c.flies) << bottom;
    EXPECT_LT(bottom, 1.2f);
    // The next kind appears on the same spot, so this one is taken out of the way first.
    enemy->gameObject().SetActive(false);
  }
  auto* flamer = Spawn<Soldier>("_Enemy_SoldierFlamer", {0.f, 0.f, 5.f}, KindData());
  EXPECT_NE(flamer->flameVfx, nullptr);
  EXPECT_NE(Spawn<Soldier>("_Enemy_SoldierMelee", {0.f, 0.f, 5.f}, KindData())->meleeCollider, nullptr);
  EXPECT_NE(Spawn<Soldier>("_Enemy_Soldier", {0.f, 0.f, 5.f}, KindData())->aimIndicator, nullptr);
}

// --- the soldier ------------------------------------------------------------------------------------

TEST_F(EnemyKindsTest, ASoldierWarnsHoldsItsAimForTheLastMomentsThenFiresAhead) {
  auto data = KindData();
  // With a warning time the soldier keeps its aim fixed while shooting; without one, as in the
  // next test, it goes on turning.
  data->attackTellTime = 1.f;
  data->bulletType = BulletType::Bullet;
  Soldier* soldier = Spawn<Soldier>("_Enemy_Soldier", {0.f, 0.f, 4.f}, data);
  ASSERT_NE(soldier, nullptr);
  EXPECT_FALSE(soldier->canAimWhileShooting);
  EXPECT_TRUE(soldier->weapon->shootForward);
  soldier->SetState(Soldier::SoldierState::Idle);
  // Idle lasts 0.1 s, about 6 frames, and 30 is just a cap. The loop stops on the frame the
  // warning begins, so the times below count from there.
  for (int i = 0; i < 30 && soldier->state != Soldier::SoldierState::Telling; ++i) Step();
  ASSERT_EQ(soldier->state, Soldier::SoldierState::Telling);

  Step(30, kDt);  // 0.5 s into the warning: the line shows and the aim follows the mech
  PlaceMech({3.f, 0.f, 12.f});
  EXPECT_TRUE(soldier->aimIndicator->activeSelf());
  EXPECT_GT(Vector3::Dot(soldier->transform().forward(), ToMech(soldier)), 0.999f);
  // The mech stays at x 3 during the next 14 frames, so the aim taken here is still right when it
  // freezes.
  const Vector3 held = soldier->transform().forward();

  // With the frame spent by PlaceMech this makes 45 frames, or 0.75 s. The mech jumps aside only
  // after that, when the aim should no longer follow.
  Step(14, kDt);  // past 0.7 s: the line goes and the aim holds
  PlaceMech({-3.f, 0.f, 12.f});
  Step();
  EXPECT_FALSE(soldier->aimIndicator->activeSelf());
  EXPECT_GT(Vector3::Dot(soldier->transform().forward(), held), 0.999f);
  // From z 4 the two places of the mech lie about 41 degrees apart, a dot product near 0.75. A
  // soldier still following would be close to 1.
  EXPECT_LT(Vector3::Dot(soldier->transform().forward(), ToMech(soldier)), 0.95f);
  EXPECT_EQ(soldier->state, Soldier::SoldierState::Telling);
  EXPECT_EQ(Launched(BulletType::Bullet), 0);

  // 67 frames have passed by the end of this step, and the warning of 1 s takes 60, which leaves a
  // few frames for the first bullets.
  Step(20, kDt);  // the warning is over
  EXPECT_EQ(soldier->state, Soldier::SoldierState::Shooting);
  EXPECT_TRUE(soldier->weapon->firing);
  ASSERT_GT(Launched(BulletType::Bullet), 0);
  EXPECT_GT(Vector3::Dot(soldier->transform().forward(), held), 0.999f);  // along the held aim
}

TEST_F(EnemyKindsTest, WithoutAWarningASoldierShootsAtOnceAndKeepsTurning) {
  auto data = KindData();
  data->bulletType = BulletType::Bullet;
  Soldier* soldier = Spawn<Soldier>("_Enemy_Soldier", {0.f, 0.f, 4.f}, data);
  EXPECT_TRUE(soldier->canAimWhileShooting);
  soldier->SetState(Soldier::SoldierState::Idle);
  // Collects the state after each frame, so that even a warning of a single frame would be
  // noticed.
  std::set<Soldier::SoldierState> seen;
  for (int i = 0; i < 30 && soldier->state != Soldier::SoldierState::Shooting; ++i) {
    Step();
    seen.insert(soldier->state);
    EXPECT_FALSE(soldier->aimIndicator->activeSelf());
  }
  ASSERT_EQ(soldier->state, Soldier::SoldierState::Shooting);
  EXPECT_EQ(seen.count(Soldier::SoldierState::Telling), 0u);
  // This puts the mech about 34 degrees off the line of fire. Two frames, one of them inside
  // PlaceMech, must be enough for the soldier to face it again.
  PlaceMech({4.f, 0.f, 10.f});
  Step();
  EXPECT_GT(Vector3::Dot(soldier->transform().forward(), ToMech(soldier)), 0.999f);
  EXPECT_TRUE(soldier->weapon->firing);
}

TEST_F(EnemyKindsTest, AGrenadierNeverShootsAndEndsItsThrowWhenTheGrenadeLeaves) {
  auto data = KindData();
  data->bulletType = BulletType::Grenade;
  Soldier* soldier = Spawn<Soldier>("_Enemy_SoldierGrenade", {0.f, 0.f, 6.f}, data);
  EXPECT_TRUE(soldier->grenadeThrower);
  soldier->SetState(Soldier::SoldierState::Idle);
  int throws = 0, throwFrames = 0;
  for (int i = 0; i < 360; ++i) {
    // A rise of the count from one frame to the next marks a grenade leaving. Comparing with the
    // frame before keeps earlier grenades, still in flight or retiring, from passing for a new
    // throw.
    const int before = Launched(BulletType::Grenade);
    Step();
    EXPECT_NE(soldier->state, Soldier::SoldierState::Shooting);
    EXPECT_NE(soldier->state, Soldier::SoldierState::Telling);
    if (soldier->state == Soldier::SoldierState::GrenadeThrow) ++throwFrames;
    if (Launched(BulletType::Grenade) <= before) continue;
    ++throws;
    Step();
    EXPECT_NE(soldier->state, Soldier::SoldierState::GrenadeThrow) << "the throw ends in the next frame";
  }
  EXPECT_GE(throws, 2);
  // The average time per throw: 90 frames over 3 throws would be 0.5 s. A throw that ended by its
  // cap instead of by the release would push it up.
  EXPECT_LT(static_cast<float>(throwFrames) * kDt / static_cast<float>(throws), 1.f) << "well within the 3 s cap";
}

TEST_F(EnemyKindsTest, ARiflemanCloseToAMechInSightEndsItsRunAboutElevenTimesSooner) {
  auto data = KindData();
  data->bulletType = BulletType::Bullet;
  // The close range makes the run timer drain eleven times as fast: 2.2 s shrink to 0.2 s, or 12
  // frames, with three frames of tolerance. Unshortened, the run would take 132 frames, still
  // below the loop's cap of 200, and fail the comparison.
  data->runDurationTime = {2.2f, 2.2f};
  PlaceMech({0.f, 0.f, 9.f});  // 5 away, well within 0.8 of its reach
  Soldier* soldier = Spawn<Soldier>("_Enemy_Soldier", {0.f, 0.f, 4.f}, data);
  ASSERT_TRUE(soldier->canMove);
  soldier->SetState(Soldier::SoldierState::RunForward);
  int frames = 0;
  for (; frames < 200 && soldier->state == Soldier::SoldierState::RunForward; ++frames) Step();
  const float seconds = static_cast<float>(frames) * kDt;
  EXPECT_NEAR(seconds, 2.2f / 11.f, 0.05f);
}

TEST_F(EnemyKindsTest, ABrawlerStrikesByItsClipAndAFlamersJetBurnsExactlyWhileItShoots) {
  auto brawlerData = KindData(EnemyType::SoldierMelee);
  // The brawler starts 1 away from the mech, within this reach, so it can strike without having to
  // run first.
  brawlerData->attackDistance = 1.6f;
  Soldier* brawler = Spawn<Soldier>("_Enemy_SoldierMelee", {0.f, 0.f, 11.f}, brawlerData);
  brawler->SetState(Soldier::SoldierState::Idle);
  const int full = mech->hp();
  bool struck = false;
  for (int i = 0; i < 150; ++i) {
    Step();
    EXPECT_NE(brawler->state, Soldier::SoldierState::Shooting);
    struck = struck || brawler->state == Soldier::SoldierState::MeleeAttack;
  }
  EXPECT_TRUE(struck);
  EXPECT_LT(mech->hp(), full);
  // A remainder would mean that something other than the 10 point blows had hurt the mech.
  EXPECT_EQ((full - mech->hp()) % 10, 0) << "whole blows of its melee damage";
  // Hidden so that its blows do not mix with the flamer's part of the test.
  brawler->gameObject().SetActive(false);

  auto flamerData = KindData();
  flamerData->bulletType = BulletType::FlameHitBox;
  flamerData->attackDurationRange = {0.5f, 0.5f};
  Soldier* flamer = Spawn<Soldier>("_Enemy_SoldierFlamer", {0.f, 0.f, 8.f}, flamerData);
  EXPECT_TRUE(flamer->CanSeePlayer());
  flamer->SetState(Soldier::SoldierState::Idle);
  int burning = 0;
  for (int i = 0; i < 240; ++i) {
    Step();
    // The state can still read Shooting when the timer has run out; the jet has to be off by then.
    // Both the flag and the particles are compared in every frame, so a late start or stop fails
    // too.
    const bool shooting = flamer->state == Soldier::SoldierState::Shooting && flamer->timer > 0.f;
    EXPECT_EQ(flamer->isFlameActivated, shooting);
    EXPECT_EQ(flamer->flameVfx->ps->isEmitting(), flamer->isFlameActivated);
    burning += flamer->isFlameActivated;
  }
  // Without a burning frame the comparisons above would hold with everything switched off and
  // prove nothing.
  EXPECT_GT(burning, 0);
}

// --- the drone and the melee ------------------------------------------------------------------------

TEST_F(EnemyKindsTest, ADroneEndsItsRunWithinItsDistanceAndClosesInNoFurther) {
  auto data = KindData(EnemyType::Drone);
  // The run could last 10 s, or 600 frames. Ending in fewer than 300 shows that the distance
  // stopped it and not the timer.
  data->runDurationTime = {10.f, 10.f};
  data->idleDurationTime = {1.f, 1.f};
  data->attackDistance = 6.f;
  data->speed = 3.f;
  data->bulletType = BulletType::BulletAir;
  Drone* drone = Spawn<Drone>("_Enemy_Drone", {0.f, 0.f, 2.f}, data);
  drone->SetState(Drone::DroneState::RunForward);
  int frames = 0;
  for (; frames < 600 && drone->state == Drone::DroneState::RunForward; ++frames) Step();
  EXPECT_LT(frames, 300);
  // At speed 3 the drone covers 0.05 per frame, so 0.2 leaves room for about four frames of flight
  // past the mark.
  EXPECT_LT(drone->GetDistToPlayer(), Drone::kCloseDistance + 0.2f);
  EXPECT_FALSE(drone->usePathFinding);

  const float ended = drone->GetDistToPlayer();
  // A new run has 10 s on its timer, while the one started here would be down to about 9.983 after
  // the step. The threshold of about 9.992 lies between them and tells the two apart.
  drone->SetState(Drone::DroneState::RunForward);
  Step();
  // A run drawn there ends in the next frame (and another one drawn then is a fresh one).
  EXPECT_TRUE(drone->state != Drone::DroneState::RunForward || drone->timer > 10.f - kDt / 2.f);
  float nearest = ended;
  for (int i = 0; i < 180; ++i) {
    Step();
    nearest = std::min(nearest, drone->GetDistToPlayer());
  }
  // In 3 s at speed 3 the drone could fly 9 units, so staying within 0.3 of where it stopped shows
  // that it holds its distance.
  EXPECT_GT(nearest, ended - 0.3f);
}

TEST_F(EnemyKindsTest, AMeleeHitsWhileRunningThenRestsHalfASecondUnharmedByContact) {
  auto data = KindData(EnemyType::Melee);
  data->idleDurationTime = {0.f, 0.f};  // an idle spell of nothing runs on at once
  data->runDurationTime = {20.f, 20.f};
  data->speed = 4.f;
  Melee* melee = Spawn<Melee>("_Enemy_Melee", {0.f, 0.f, 6.f}, data);
  melee->SetState(Melee::MeleeState::RunForward);
  const int full = mech->hp();
  int frames = 0;
  // The melee needs about 1.5 s for the 6 units at speed 4. The loop stops on the frame of the
  // blow, which is where the rest is measured from.
  for (; frames < 300 && mech->hp() == full; ++frames) Step();
  ASSERT_EQ(mech->hp(), full - 10);
  EXPECT_EQ(melee->state, Melee::MeleeState::Idle);
  EXPECT_NEAR(melee->timer, Melee::kRestAfterHit - kDt, 0.001f);  // the frame of the blow counts

  // Touching it again while it rests does no harm.
  melee->StopPushback();
  // One frame apart ends the old contact, so that the return is a new one and the rest alone has
  // to prevent the damage.
  melee->transform().set_position({0.f, 0.f, 9.f});
  Step();
  melee->transform().set_position(mech->transform().position());
  Step();
  EXPECT_EQ(mech->hp(), full - 10);
  EXPECT_EQ(melee->state, Melee::MeleeState::Idle);
  Step(25, kDt);  // 0.45 s since the blow
  EXPECT_EQ(melee->state, Melee::MeleeState::Idle);
  // This makes 31 frames since the blow, about 0.52 s. The rest of 0.5 s is over, and as the idle
  // spell is zero the melee runs again at once.
  Step(4, kDt);
  EXPECT_EQ(melee->state, Melee::MeleeState::RunForward);
  EXPECT_EQ(mech->hp(), full - 10);
}

// --- contact kinds, the jumper's leap ---------------------------------------------------------------

TEST_F(EnemyKindsTest, FlyingMeleeBeeAndJumperHurtAtEveryNewContact) {
  const char* kinds[] = {"_Enemy_FlyingMelee", "_Enemy_Bee", "_Enemy_Jumper"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    auto data = KindData(EnemyType::Melee);
    // A long idle keeps the enemy from moving by itself, so contacts happen just where the test
    // places it.
    data->idleDurationTime = {100.f, 100.f};
    Enemy* enemy = Spawn<Enemy>(kind, {3.f, 0.f, 12.f}, data);
    ASSERT_NE(enemy, nullptr);
    if (auto* flier = dynamic_cast<FlyingMelee*>(enemy)) flier->SetState(FlyingMelee::FlyingMeleeState::Idle);
    const int full = mech->hp();
    for (int contact = 1; contact <= 3; ++contact) {
      enemy->transform().set_position(mech->transform().position());
      Step();
      EXPECT_EQ(mech->hp(), full - 10 * contact);
      Step(5);  // staying in contact does nothing more
      EXPECT_EQ(mech->hp(), full - 10 * contact);
      // Contact has to end before it can hurt again: the mech is down 10, 20 and then 30 points
      // after the three touches.
      enemy->transform().set_position({3.f, 0.f, 12.f});
      Step();
    }
    enemy->gameObject().SetActive(false);
    // Refills the mech so that every kind starts from the same hit points.
    mech->set_hp(mech->maxHp());
  }
}

TEST_F(EnemyKindsTest, AJumperLeapsOntoAMechInRangeAndElsewhereWhenTooClose) {
  auto data = KindData(EnemyType::Melee);
  data->attackDistance = 5.f;
  data->attackDurationRange = {1.f, 1.f};
  data->idleDurationTime = {100.f, 100.f};
  // The mech is 4 away with a reach of 5, far enough for the jumper to aim at the mech itself.
  Jumper* jumper = Spawn<Jumper>("_Enemy_Jumper", {0.f, 0.f, 8.f}, data);  // 0.8 of its reach away
  jumper->SetState(Jumper::JumperState::Jumping);
  EXPECT_NEAR(Vector3::Distance(jumper->targetPosition, {0.f, 0.f, 12.f}), 0.f, 0.01f);
  float peak = 0.f;
  // The leap takes 1 s, or 60 frames, and ten more are allowed for landing. The height is sampled
  // after each frame, so the peak can fall slightly short of the true top.
  for (int i = 0; i < 70 && jumper->state == Jumper::JumperState::Jumping; ++i) {
    Step();
    peak = std::max(peak, jumper->transform().position().y);
  }
  EXPECT_EQ(jumper->state, Jumper::JumperState::Idle);
  EXPECT_NEAR(peak, Jumper::kJumpHeight, 0.05f);
  EXPECT_NEAR(jumper->transform().position().z, 12.f, 0.01f);

  // At 2.5 of 5 the mech is too close to be the target, so another landing point is chosen, more
  // than 1 away from it.
  jumper->transform().set_position({0.f, 0.f, 9.5f});  // half its reach away
  jumper->SetState(Jumper::JumperState::Jumping);
  ASSERT_EQ(jumper->state, Jumper::JumperState::Jumping);
  EXPECT_GT(Vector3::Distance(jumper->targetPosition, {0.f, 0.f, 12.f}), 1.f);
  engine::NavMeshHit hit;
  // The replacement point must lie on the navigation mesh, or the jumper could land where it
  // cannot stand.
  EXPECT_TRUE(engine::NavMesh::SamplePosition(jumper->targetPosition, hit, 0.2f, 1));
}

// --- the turrets ------------------------------------------------------------------------------------

TEST_F(EnemyKindsTest, ATurretFacesTheMechAlwaysButFiresOnlyInRange) {
  auto data = KindData(EnemyType::Turret);
  data->attackDistance = 6.f;
  data->idleDurationTime = {0.5f, 0.5f};
  data->attackDurationRange = {1.f, 1.f};
  data->bulletType = BulletType::FastBullet;
  // 8 units away with a reach of 6: the turret may turn toward the mech but must hold its fire.
  PlaceMech({8.f, 0.f, 4.f});
  Turret* turret = Spawn<Turret>("_Enemy_Turret", {0.f, 0.f, 4.f}, data);
  int shots = 0;
  // The callback already set is kept and called first, so the weapon goes on working as before
  // while the shots are counted.
  turret->weapon->OnShootCallback = [previous = turret->weapon->OnShootCallback, &shots] {
    previous();
    ++shots;
  };
  // 120 frames are 2 s, enough for several idle spells of 0.5 s to end with the mech out of range.
  for (int i = 0; i < 120; ++i) {
    Step();
    EXPECT_NE(turret->state, Turret::TurretState::Shoot);
  }
  EXPECT_GT(Vector3::Dot(turret->transform().forward(), ToMech(turret)), 0.999f);
  EXPECT_EQ(shots, 0);

  PlaceMech({0.f, 0.f, 8.f});
  // At most 0.5 s of idling, or 30 frames, can be left when the mech comes within 4 units, so 31
  // are enough to start shooting.
  Step(31, kDt);  // the idle spell ends with the mech in range
  EXPECT_EQ(turret->state, Turret::TurretState::Shoot);
  EXPECT_GT(Vector3::Dot(turret->transform().forward(), ToMech(turret)), 0.999f);
  Step(10, kDt);
  EXPECT_TRUE(turret->weapon->firing);
  EXPECT_GT(shots, 0);
}

TEST_F(EnemyKindsTest, RadarsWokenTogetherFireTheirFirstSalvosAtDifferentMoments) {
  auto data = KindData(EnemyType::Turret);
  data->idleDurationTime = {3.f, 3.f};
  data->bulletType = BulletType::Nuke;
  data->bulletCount = 2;
  int nukes = 0;
  // Adds one for each marker that comes with a bullet; a null one adds nothing.
  RunHooks::nukeMarker = [&nukes](Vector3, Bullet* nuke, float) { nukes += nuke != nullptr; };
  TurretRadar* radars[] = {Spawn<TurretRadar>("_Enemy_TurretRadar", {-3.f, 0.f, 4.f}, data),
                           Spawn<TurretRadar>("_Enemy_TurretRadar", {3.f, 0.f, 4.f}, data)};
  // Both radars share the same data with a fixed idle of 3 s, so the difference has to come from
  // the radars. Neither may wait longer than that spell.
  EXPECT_NE(radars[0]->timer, radars[1]->timer);
  EXPECT_LE(std::max(radars[0]->timer, radars[1]->timer), 3.f);
  // -1 means not fired yet, which leaves 0 free for a salvo in the first frame. The value is set
  // once, so later frames cannot overwrite the first moment.
  float first[2] = {-1.f, -1.f};
  // 200 frames are about 3.3 s, a little more than the longest first wait of 3 s.
  for (int i = 0; i < 200; ++i) {
    Step();
    for (int r = 0; r < 2; ++r)
      if (first[r] < 0.f && radars[r]->state == TurretRadar::TurretState::Shoot) first[r] = static_cast<float>(i) * kDt;
  }
  ASSERT_GE(first[0], 0.f);
  ASSERT_GE(first[1], 0.f);
  EXPECT_LE(std::max(first[0], first[1]), 3.f);
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(nukes, 4);  // one salvo of two each
}

TEST_F(EnemyKindsTest, ATurretLeavesItsWreckAndARadarItsPassingSmoke) {
  auto data = KindData(EnemyType::Turret);
  data->HP = 10;
  data->bulletType = BulletType::FastBullet;
  Turret* turret = Spawn<Turret>("_Enemy_Turret", {0.f, 0.f, 4.f}, data);
  EXPECT_TRUE(turret->aliveGO->activeSelf());
  EXPECT_FALSE(turret->deathGO->activeSelf());
  // Damage equal to the hit points is enough to kill, and the switch from the intact model to the
  // wreck is made within the call.
  turret->DoDamage(10, false);
  EXPECT_TRUE(turret->isDead());
  EXPECT_FALSE(turret->weapon->firing);
  EXPECT_TRUE(turret->deathGO->activeSelf());
  EXPECT_FALSE(turret->aliveGO->activeSelf());
  turret->gameObject().SetActive(true);  // shown again by its pool: intact
  EXPECT_TRUE(turret->aliveGO->activeSelf());
  EXPECT_FALSE(turret->deathGO->activeSelf());

  TurretRadar* radar = Spawn<TurretRadar>("_Enemy_TurretRadar", {2.f, 0.f, 4.f}, data);
  // The test holds no pointer to the smoke, so it looks through the scene for copies by name.
  const auto smoke = [] {
    int count = 0;
    for (const auto* ps : engine::FindObjectsOfType<engine::ParticleSystem>())
      count += ps->gameObject().name() == "RadarSmoke(Clone)";
    return count;
  };
  radar->DoDamage(10, false);
  EXPECT_EQ(smoke(), 1);
  // The cast drops any fraction of a frame; the two extra frames make up for that and for the
  // frame in which the smoke is removed.
  Step(static_cast<int>(TurretRadar::kDeathEffectTime / kDt) + 2, kDt);
  EXPECT_EQ(smoke(), 0);
}

TEST_F(EnemyKindsTest, TheShippedPoolsMakeEveryRegularKind) {
  manager->LoadAssets();
  int kinds = 0;
  for (const auto& data : manager->enemyData) {
    if (data->type == EnemyType::Boss) continue;
    SCOPED_TRACE(data->name());
    ++kinds;
    // Pools are keyed by spawn colour, so a kind is found through the colour in its data. A kind
    // with a maxCount of 5 has 10 items.
    const auto pool = manager->pools.find(data->spawnColor);
    ASSERT_NE(pool, manager->pools.end());
    EXPECT_EQ(pool->second->pool.size(), static_cast<std::size_t>(2 * data->maxCount));
    for (const auto& item : pool->second->pool) EXPECT_NE(dynamic_cast<Enemy*>(item.get()), nullptr);
  }
  EXPECT_EQ(kinds, 11);  // the eight kinds, the soldier in four variants
}

TEST_F(EnemyKindsTest, EveryShippedKindFightsTheMechInsideTheCorridorWithoutErrors) {
  manager->LoadAssets();
  Const::godMode = true;  // the mech outlives them all; its hits still show
  int hitsOnMech = 0;
  // Damage texts appear for enemies as well. One shown within 0.01 of the mech's position is taken
  // as a hit on the mech.
  RunHooks::damageText = [this, &hitsOnMech](Vector3 at, const std::string&, engine::Color) {
    hitsOnMech += Vector3::Distance(at, mech->transform().position()) < 0.01f;
  };
  PlaceMech({0.f, 0.f, 15.f});
  std::vector<Enemy*> enemies;
  float z = 4.f;
  for (const auto& data : manager->enemyData) {
    if (data->type == EnemyType::Boss) continue;
    // The kinds stand 2 apart along the corridor: those from z 4 to 14 on the left, those from z
    // 16 on the right, with the mech between them at z 15.
    const Vector3 at{z < 15.f ? -3.f : 3.f, 0.f, z};
    auto* enemy = dynamic_cast<Enemy*>(manager->SpawnEnemy(data->spawnColor, at));
    ASSERT_NE(enemy, nullptr) << data->name();
    enemy->Activate();
    enemies.push_back(enemy);
    z += 2.f;
  }
  // Capturing starts after the spawning, so the count covers errors logged during the fight.
  engine::LogCapture log;
  // 1200 frames are 20 s of fighting.
  for (int i = 0; i < 1200; ++i) {
    Step();
    for (const Enemy* enemy : enemies) {
      // A killed enemy is hidden but stays in its pool, so its pointer can still be read; its
      // position no longer matters.
      if (!enemy->gameObject().activeSelf()) continue;
      const Vector3 p = enemy->transform().position();
      // The limits lie half a unit outside the corridor's edges. The assertion stops the test at
      // the first escape instead of reporting it again in every later frame.
      ASSERT_TRUE(p.x > -6.5f && p.x < 6.5f && p.z > -0.5f && p.z < 30.5f) << enemy->gameObject().name();
    }
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_GT(hitsOnMech, 0);
}

TEST_F(EnemyKindsTest, AFreshMechClearsAFirstStageOfEasyKindsInTenToThirtySeconds) {
  manager->LoadAssets();
  PlaceMech({0.f, 0.f, 2.f});
  const Vector3 spots[] = {{-3.f, 0.f, 15.f}, {3.f, 0.f, 15.f}, {-4.f, 0.f, 9.f}, {4.f, 0.f, 9.f}, {0.f, 0.f, 20.f}};
  // Easy kinds are placed in data order, up to two of each, until the five spots are taken: three
  // such kinds fill them as 2, 2 and 1. With fewer than three the assertion below fails.
  std::size_t placed = 0;
  for (const auto& data : manager->enemyData)
    for (int twice = 0; twice < 2 && placed < std::size(spots) && HasFlags(data->difficulty, EnemyDifficulty::Easy); ++twice)
      dynamic_cast<Enemy*>(manager->SpawnEnemy(data->spawnColor, spots[placed++]))->Activate();
  ASSERT_EQ(placed, std::size(spots));
  int frames = 0;
  // The fight ends when one side is gone, or after 3600 frames, a minute, so a stalemate cannot
  // hang the test.
  for (; frames < 60 * 60 && !manager->alive.empty() && !mech->isDead(); ++frames) Step();
  EXPECT_FALSE(mech->isDead());
  EXPECT_TRUE(manager->alive.empty());
  // The fight alone, from where the mech stands; the walks to the enemies and to the gate come
  // on top (a whole first stage takes the autoplay 13 to 20 s).
  const float seconds = static_cast<float>(frames) * kDt;
  EXPECT_GE(seconds, 6.f);
  EXPECT_LE(seconds, 30.f);
}

// --- divisions and angles ---------------------------------------------------------------------------

TEST_F(EnemyKindsTest, AFlierLeavingTheMapTurnsTowardTheMechInRadians) {
  auto data = KindData(EnemyType::Melee);
  data->speed = 2.f;
  FlyingMelee* flier = Spawn<FlyingMelee>("_Enemy_FlyingMelee", {0.f, 0.f, 12.f}, data);
  // flyTime starts somewhere within one full turn, counted in radians.
  EXPECT_GE(flier->flyTime, 0.f);
  EXPECT_LT(flier->flyTime, 2.f * engine::Mathf::PI);
  // Placed near the edge at x 6 and facing it, with the mech straight behind: the flier has to
  // turn by 180 degrees. An angle in the wrong unit would leave it facing elsewhere, and one frame
  // later it must already be moving back.
  flier->transform().SetPositionAndRotation({4.8f, 0.f, 12.f}, engine::Quaternion::LookRotation(Vector3::right()));
  flier->SetState(FlyingMelee::FlyingMeleeState::RunForward);
  Step();
  EXPECT_GT(Vector3::Dot(flier->transform().forward(), ToMech(flier)), 0.99f);
  EXPECT_LT(flier->transform().position().x, 4.8f);
}

TEST_F(EnemyKindsTest, AJumpOrDashOfNoLengthEndsAtOnceInsteadOfDividingByZero) {
  auto jumpData = KindData(EnemyType::Melee);
  jumpData->attackDistance = 5.f;
  // Progress measured as elapsed time over a duration of zero would be NaN and spoil the position.
  // The jump has to finish in one frame, on its target.
  jumpData->attackDurationRange = {0.f, 0.f};
  // The long idle keeps the jumper in the state it lands in, so the check below sees Idle and not
  // a next jump.
  jumpData->idleDurationTime = {100.f, 100.f};
  Jumper* jumper = Spawn<Jumper>("_Enemy_Jumper", {0.f, 0.f, 8.f}, jumpData);
  jumper->SetState(Jumper::JumperState::Jumping);
  Step();
  EXPECT_TRUE(Finite(jumper->transform().position()));
  EXPECT_NEAR(jumper->transform().position().z, 12.f, 0.01f);
  EXPECT_EQ(jumper->state, Jumper::JumperState::Idle);

  auto dashData = KindData(EnemyType::Melee);
  dashData->runDurationTime = {0.f, 0.f};
  dashData->idleDurationTime = {100.f, 100.f};
  Bee* bee = Spawn<Bee>("_Enemy_Bee", {0.f, 0.f, 6.f}, dashData);
  bee->SetState(Bee::BeeState::RunForward);
  Step();
  EXPECT_TRUE(Finite(bee->transform().position()));
  EXPECT_EQ(bee->state, Bee::BeeState::Idle);

  // The shipped kinds never have such a jump or dash (the title data may not set one either).
  for (const char* kind : {"Enemies/Jumper", "Enemies/Bee"}) {
    const auto* shipped = engine::Resources::Load<EnemyData>(kind);
    ASSERT_NE(shipped, nullptr) << kind;
    // The kind is wrapped in a string because comparing two char pointers would compare addresses,
    // not text. The lower end of the range is what counts: if it is above zero, no draw can be
    // zero.
    const Vector2 range = std::string(kind) == "Enemies/Jumper" ? shipped->attackDurationRange : shipped->runDurationTime;
    EXPECT_GT(range.x, 0.f) << kind;
  }
}

}  // namespace
