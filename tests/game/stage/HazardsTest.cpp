/*
 * Tests the stage hazards one by one against a fake mech: when they fire or hurt, how they move,
 * how they break and what they leave behind. The base fixture supplies an arena of bullet pools,
 * the mech and a game; small helpers build a hazard with its data, move the mech into or out of
 * contact and run the clock. Two derived fixtures add a hazard manager with templates, one for
 * breakable blocks and crates and one for loading faulty data. Hits are read from the mech's list
 * of taken damage, shots from the arena and blasts from their effect pool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/data/Const.h"
#include "game/stage/Cannon.h"
#include "game/stage/Crate.h"
#include "game/stage/Destructible.h"
#include "game/stage/DynamicObstacleManager.h"
#include "game/stage/HazardTrigger.h"
#include "game/stage/LaserObstacle.h"
#include "game/stage/Mine.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/Saw.h"
#include "game/stage/Spikes.h"
#include "game/stage/StageLegend.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageMarker.h"
#include "game/stage/SuperMine.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using actors_test::FakeMech;
using engine::GameObject;
using engine::Vector3;

// Makes the least data a hazard needs. The colour is the key by which a manager finds it, and
// fields not set here keep their defaults until a test fills them.
std::shared_ptr<ObstacleData> Data(const std::string& name, engine::Color32 colour, std::string prefab = {}) {
  auto data = std::make_shared<ObstacleData>();
  data->set_name(name);
  data->spawnColor = colour;
  data->prefab = std::move(prefab);
  data->prewarm = 2;
  return data;
}

// A hazard of kind T on an object with a trigger box of `size` (on the object itself).
template <class T>
T* Hazard(Vector3 at, std::shared_ptr<ObstacleData> data, Vector3 size = {1.f, 1.f, 1.f}) {
  // The object is kept inactive until the collider and the data are in place, so that the hazard
  // finds both when it wakes.
  GameObject* go = GameObject::Create("Hazard");
  go->transform().set_position(at);
  go->SetActive(false);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->set_size(size);
  box->set_isTrigger(true);
  T* hazard = go->AddComponent<T>();
  hazard->obstacleData = std::move(data);
  go->SetActive(true);
  return hazard;
}

class HazardsTest : public actors_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    arena = std::make_unique<actors_test::Arena>(8);
    // The mech waits at z = -30, far from the hazards near the origin, so nothing touches it
    // before a test moves it. Its box reaches 0.4 to each side, which the contact distances below
    // count on.
    mech = Make<FakeMech>("Mech", {0.f, 0.f, -30.f});
    mech->gameObject().set_layer(Const::LAYER_PLAYER);
    mech->gameObject().AddComponent<engine::BoxCollider>()->set_size({0.8f, 4.f, 0.8f});
    game = MakeGame(mech);
  }

  void MoveMech(Vector3 to) { mech->transform().set_position(to); }
  static void RunFor(float seconds, float dt = 1.f / 60.f) {
    // Runs until a point in time and not for a number of frames. The small margin keeps float
    // rounding from adding a frame when the end is reached almost exactly.
    const float end = engine::Time::time + seconds;
    while (engine::Time::time < end - 1e-5f) Step(1, dt);
  }
  // Counts the blast effects now showing, so it must be read before an effect has run out and gone
  // back to its pool.
  int Blasts() const {
    int shown = 0;
    for (const auto& item : VfxGrenadePool::Instance()->pool) shown += item->active() ? 1 : 0;
    return shown;
  }

  std::unique_ptr<actors_test::Arena> arena;
  FakeMech* mech = nullptr;
  Game* game = nullptr;
};

TEST_F(HazardsTest, ACannonFiresTwoSecondsAfterItsStageActivatesAndStopsWhenTheStageIsLeft) {
  auto data = Data("Cannon", {128, 0, 0, 255});
  data->attackFrecuency = 2.f;
  data->damage = 80;
  auto* cannon = Hazard<Cannon>({0.f, 0.f, 0.f}, data);
  // The muzzle is turned by 180 degrees and so looks toward negative z; a shot that followed the
  // cannon's own forward axis would fail the direction check.
  GameObject* muzzle = GameObject::Create("Muzzle", &cannon->transform());
  muzzle->transform().set_localPosition({0.f, 0.5f, -0.6f});
  muzzle->transform().set_localRotation(engine::Quaternion::Euler(0.f, 180.f, 0.f));
  cannon->muzzle = &muzzle->transform();
  // The stage reaches its hazards through pooledItems, so the cannon is entered there by hand.
  Stage stage;
  stage.pooledItems.emplace_back(cannon);

  // Three seconds are longer than the period of 2 s, so a clock that ran before activation would
  // have fired by now.
  RunFor(3.f);
  EXPECT_TRUE(arena->Flying(BulletType::Cannon).empty()) << "not before its stage is played";
  stage.ActivateHazards();
  // The two runs enclose the first shot: nothing at 1.95 s, one ball by 2.05 s.
  RunFor(1.95f);
  EXPECT_TRUE(arena->Flying(BulletType::Cannon).empty());
  RunFor(0.1f);
  const auto shots = arena->Flying(BulletType::Cannon);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(Vector3::Dot(shots[0]->transform().forward(), Vector3::back()), 1.f, 1e-4f) << "along the muzzle";
  // At 4.05 s the second shot has come at 4 s, and the first ball is still in flight.
  RunFor(2.f);
  EXPECT_EQ(arena->Flying(BulletType::Cannon).size(), 2u);

  stage.DeactivateHazards();
  // The two balls already fired may still be flying after the stage is left, so different bullets
  // are collected over 300 frames. More than two would mean a new shot, even one that had gone
  // again by the end.
  std::set<Bullet*> later;
  for (int i = 0; i < 5 * 60; ++i) {
    Step();
    for (Bullet* b : arena->Flying(BulletType::Cannon)) later.insert(b);
  }
  EXPECT_LE(later.size(), 2u) << "no shot after the stage was left";
}

TEST_F(HazardsTest, EachCannonShotKicksTheBarrelBackAlongItsCurveAndHome) {
  auto data = Data("Cannon", {128, 0, 0, 255});
  GameObject* go = GameObject::Create("Cannon");
  go->SetActive(false);
  auto* cannon = go->AddComponent<Cannon>();
  cannon->obstacleData = data;
  GameObject* barrel = GameObject::Create("Barrel", &go->transform());
  barrel->transform().set_localPosition({0.f, 0.5f, 0.f});
  auto* anim = go->AddComponent<TurretAnim>();
  anim->turret = &barrel->transform();
  // The curve leaves home, reaches its full value halfway and comes back to 0, so the barrel must
  // end where it began.
  anim->shootCurve = engine::AnimationCurve({{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}});
  cannon->anim = anim;
  go->SetActive(true);
  // The rest position is taken when the object wakes, which is why the barrel was put in place
  // before that.
  EXPECT_EQ(anim->originPosition, Vector3(0.f, 0.5f, 0.f));

  cannon->Shoot();
  EXPECT_EQ(arena->Flying(BulletType::Cannon).size(), 1u);
  float deepest = 0.f;
  for (int i = 0; i < 30; ++i) {
    Step();
    // The kick goes toward negative z, so the lowest value seen is the full travel, minus
    // animationDistance.
    deepest = std::min(deepest, barrel->transform().localPosition().z);
  }
  EXPECT_NEAR(deepest, -anim->animationDistance, 0.01f);
  EXPECT_NEAR(barrel->transform().localPosition().z, 0.f, 1e-4f);
}

TEST_F(HazardsTest, ASawOfWidthThreeTurnsExactlyAtPlusAndMinusOneAndHurtsOncePerEntry) {
  auto data = Data("Saw", StageLegend::saw);
  data->speed = 2.f;
  data->damage = 120;
  GameObject* go = GameObject::Create("Saw");
  // Width, data and the blade with its trigger are all set before the saw wakes; the blade's
  // HazardTrigger sits on a child and not on the object with the Saw.
  go->SetActive(false);
  Saw* saw = go->AddComponent<Saw>();
  saw->obstacleData = data;
  saw->railGO = GameObject::Create("Rail", &go->transform());
  saw->sawGO = GameObject::Create("Blade", &go->transform());
  auto* blade = saw->sawGO->AddComponent<engine::BoxCollider>();
  blade->set_isTrigger(true);
  blade->set_size({0.5f, 1.f, 0.5f});
  saw->sawGO->AddComponent<HazardTrigger>();
  // The blade takes up one unit of the width, which leaves (3 - 1) / 2 = 1 on each side of the
  // middle.
  saw->SetWidth(3.f);
  go->SetActive(true);
  EXPECT_EQ(saw->railGO->transform().localScale(), Vector3(3.f, 1.f, 1.f));

  float low = 0.f, high = 0.f;
  std::vector<float> turns;
  bool right = saw->dirRight;
  // At 2 units a second the way out and back, 4 units, takes 2 s. In 4 s the blade turns four
  // times from a start in the middle, whichever way it sets off.
  for (int i = 0; i < 4 * 60; ++i) {
    Step();
    const float x = saw->sawGO->transform().localPosition().x;
    low = std::min(low, x);
    high = std::max(high, x);
    // The place of each change of direction is kept. The exact comparisons below demand that the
    // blade is set onto the end point; one that ran past it by part of a frame's step would fail.
    if (saw->dirRight != right) turns.push_back(x);
    right = saw->dirRight;
  }
  EXPECT_EQ(high, 1.f);
  EXPECT_EQ(low, -1.f);
  ASSERT_GE(turns.size(), 3u);
  for (float x : turns) EXPECT_EQ(std::abs(x), 1.f);

  // The mech stands beside the rail's end, which the blade reaches once every 2 s: one hit each.
  MoveMech({1.5f, 0.f, 0.f});
  // The mech covers x from 1.1 to 1.9 and the blade reaches 0.25 beyond its centre, so they meet
  // just while the blade is past 0.85. Two visits in 4 s give 2 * 120 = 240.
  RunFor(4.f);
  EXPECT_EQ(mech->taken.size(), 2u);
  EXPECT_EQ(mech->TotalTaken(), 240);
  EXPECT_EQ(mech->taken.front().second, DamageType::Melee);
}

TEST_F(HazardsTest, SpikesHitOnEntryAndEveryHalfSecondAndRestartOnReentry) {
  auto data = Data("Spikes", {96, 96, 96, 255});
  data->damage = 40;
  Hazard<Spikes>({0.f, 0.f, 0.f}, data, {1.f, 0.5f, 1.f});
  MoveMech({0.f, 0.f, 0.f});
  Step();
  EXPECT_EQ(mech->taken.size(), 1u) << "at once";
  // One frame has already run, so this ends at 1.2 s: the hits at 0, 0.5 and 1.0 are in and the
  // next would be due at 1.5.
  RunFor(1.2f - 1.f / 60.f);
  EXPECT_EQ(mech->taken.size(), 3u) << "at 0, 0.5 and 1.0 s";

  MoveMech({5.f, 0.f, 0.f});
  RunFor(2.f);
  EXPECT_EQ(mech->taken.size(), 3u) << "leaving stops the hits";
  MoveMech({0.f, 0.f, 0.f});
  Step();
  // The hit falls on the first frame back, so entering starts a new count and does not wait for
  // the old one.
  EXPECT_EQ(mech->taken.size(), 4u) << "re-entry hits at once";
}

TEST_F(HazardsTest, AMineHumsByDistanceAndExplodesOnce) {
  auto data = Data("Mine", {200, 200, 60, 255});
  data->attackDistance = 3.f;
  data->damage = 150;
  Mine* mine = Hazard<Mine>({0.f, 0.f, 10.f}, data, {0.6f, 0.6f, 0.6f});
  mine->audioSrc = mine->gameObject().AddComponent<engine::AudioSource>();
  // A distance from the mine and the sound expected there; a pitch of -1 means that the pitch is
  // not checked.
  struct Case {
    float distance;
    float volume;
    float pitch;
  };
  // The volume is 1 - distance / attackDistance: 0.75 of 3 leaves 0.75, and 2.25 leaves 0.25. At 3
  // it reaches 0 and must stay there at 7, where the plain sum would be negative.
  for (const Case c : {Case{0.75f, 0.75f, -1.f}, Case{1.5f, 0.5f, 3.f}, Case{2.25f, 0.25f, 2.f}, Case{3.f, 0.f, -1.f},
                       Case{7.f, 0.f, -1.f}}) {
    MoveMech({c.distance, 0.f, 10.f});
    Step();
    EXPECT_NEAR(mine->audioSrc->volume(), c.volume, 1e-4f) << c.distance;
    if (c.pitch > 0.f) {
      EXPECT_NEAR(mine->audioSrc->pitch(), c.pitch, 1e-4f) << c.distance;
    }
  }
  // Mine and mech are brought to the same far spot, so the distance falls to 0 in one frame.
  mine->transform().set_position({100.f, 0.f, 0.f});
  MoveMech({100.f, 0.f, 0.f});
  Step();
  EXPECT_TRUE(mine->hasExploded) << "the mech's body at distance 0 sets it off";

  // Set off by contact: one hit, one blast, then hidden.
  Mine* second = Hazard<Mine>({0.f, 0.f, 20.f}, data, {0.6f, 0.6f, 0.6f});
  // The first mine may have hurt the mech too, so its hits are cleared before the second is
  // counted.
  mech->taken.clear();
  // The arm gives the mech a second collider on the player layer. Both enter the mine's trigger,
  // and still just one hit of 150 may be dealt.
  GameObject* arm = GameObject::Create("Arm", &mech->transform());
  arm->set_layer(Const::LAYER_PLAYER);
  arm->AddComponent<engine::BoxCollider>()->set_size({0.3f, 0.3f, 0.3f});
  MoveMech({0.f, 0.f, 20.f});
  Step(3);
  EXPECT_EQ(mech->taken.size(), 1u);
  EXPECT_EQ(mech->TotalTaken(), 150);
  EXPECT_FALSE(second->active());
  // One blast from each of the two mines; the first is still showing.
  EXPECT_EQ(Blasts(), 2);
}

TEST_F(HazardsTest, ALaserTurnsAtItsRateAndHurtsOnEachEntry) {
  auto data = Data("Laser", {255, 80, 255, 255});
  data->speed = 45.f;
  data->damage = 100;
  auto* laser = Hazard<LaserObstacle>({0.f, 0.f, 0.f}, data, {4.f, 1.f, 0.2f});
  const float direction = laser->direction;
  // The laser may turn either way, so just the size of the direction is fixed, and the angle below
  // is multiplied by it: 45 degrees a second make +45 or -45 after 1 s.
  ASSERT_EQ(std::abs(direction), 1.f);
  RunFor(1.f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), laser->transform().right(), Vector3::up()), 45.f * direction, 0.5f);
  laser->transform().set_rotation(engine::Quaternion::identity());
  laser->obstacleData = nullptr;  // standing still for the contact
  // The beam is 4 long, from -2 to 2 in x, so the mech at 1.5 stands in it.
  MoveMech({1.5f, 0.f, 0.f});
  // A whole second inside gives a single hit. Stepping out to z = 5 and back in gives the second,
  // so the laser counts entries and not time.
  RunFor(1.f);
  MoveMech({1.5f, 0.f, 5.f});
  Step(2);
  MoveMech({1.5f, 0.f, 0.f});
  Step(2);
  EXPECT_EQ(mech->taken.size(), 2u);
}

// Destructibles and crates come from the hazard pools, shown on a tile away from where the
// pool made them.
class BreakablesTest : public HazardsTest {
 protected:
  static constexpr const char* kDestructible = "_Test_Destructible";
  static constexpr const char* kCrate = "_Test_Crate";

  void SetUp() override {
    HazardsTest::SetUp();
    // The materials are made before the templates, which read states and flash at the moment an
    // object is created. The templates hold this fixture by pointer, so they may be used just
    // while it lives.
    for (int i = 0; i < 3; ++i) states.push_back(std::make_shared<engine::Material>(engine::Shader::Find("Standard")));
    flash = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    engine::Resources::RegisterTemplate(kDestructible, [this] {
      GameObject* go = GameObject::Create("Destructible");
      go->set_layer(Const::LAYER_OBSTACLE);
      go->AddComponent<engine::BoxCollider>();
      auto* block = go->AddComponent<Destructible>();
      block->mainRenderer = go->AddComponent<engine::MeshRenderer>();
      block->states = states;
      block->damageFXMaterial = flash;
      return go;
    });
    engine::Resources::RegisterTemplate(kCrate, [this] {
      GameObject* go = GameObject::Create("Crate");
      go->set_layer(Const::LAYER_OBSTACLE);
      go->AddComponent<engine::BoxCollider>();
      go->AddComponent<Crate>();
      go->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(states[0]);
      return go;
    });
    GameObject* go = GameObject::Create("Hazards");
    // The manager stands at z = -50, so a block that went back to the place where the pool made it
    // would be seen at once to be off its tile.
    go->transform().set_position({0.f, 0.f, -50.f});
    go->SetActive(false);
    hazards = go->AddComponent<DynamicObstacleManager>();
    auto block = Data("Destructible", {150, 75, 0, 255}, kDestructible);
    block->hp = 3;
    auto crate = Data("Crate", {210, 170, 110, 255}, kCrate);
    crate->hp = 2;
    // The data is handed over while the manager is inactive; waking and one frame then fill the
    // pools.
    hazards->obstacleData = {block, crate};
    go->SetActive(true);
    Step();
  }

  // Gives null when no hazard has the colour or the item is not a T, so callers check the result
  // before use. The wall flag is dropped.
  template <class T>
  T* Show(engine::Color32 colour, Vector3 at) {
    bool wall = false;
    return dynamic_cast<T*>(hazards->SpawnObstacle(colour, at, wall));
  }

  DynamicObstacleManager* hazards = nullptr;
  std::vector<std::shared_ptr<engine::Material>> states;
  std::shared_ptr<engine::Material> flash;
};

TEST_F(BreakablesTest, ADestructibleShowsItsStatesOnItsOwnTileAndBursts) {
  const Vector3 tile{4.f, 0.f, 7.f};
  auto* block = Show<Destructible>({150, 75, 0, 255}, tile);
  ASSERT_NE(block, nullptr);
  block->Activate();
  EXPECT_EQ(block->mainRenderer->sharedMaterial(), states[0]);
  // With 3 hit points and three states each hit moves on by one: states[1] after the first,
  // states[2] after the second. The third hit breaks the block.
  for (int hit = 1; hit <= 2; ++hit) {
    block->DoDamage();
    Step();
    EXPECT_EQ(block->mainRenderer->sharedMaterial(), flash);
    // 0.2 s is enough for the flash to end and for the block to come to rest; the position is then
    // compared exactly.
    RunFor(0.2f);
    EXPECT_EQ(block->transform().position(), tile) << "back on its tile after hit " << hit;
    EXPECT_EQ(block->mainRenderer->sharedMaterial(), states[static_cast<std::size_t>(hit)]);
  }
  block->DoDamage();
  EXPECT_FALSE(block->active());
  EXPECT_EQ(Blasts(), 1);

  // Shown again: the first state, and more hits than states (title data raised hp) stay in range.
  block->obstacleData->hp = 5;
  auto* again = Show<Destructible>({150, 75, 0, 255}, tile);
  // The broken block went back to its pool and is the one handed out again, so leftovers of its
  // first life would be seen here.
  ASSERT_EQ(again, block);
  EXPECT_EQ(again->mainRenderer->sharedMaterial(), states[0]);
  again->Activate();
  // Four hits out of five would ask for a fifth state, but there are three, so the last one stays
  // shown. One hit point is left and the block stands.
  for (int hit = 0; hit < 4; ++hit) {
    again->DoDamage();
    RunFor(0.2f);
  }
  EXPECT_EQ(again->mainRenderer->sharedMaterial(), states[2]);
  EXPECT_TRUE(again->active());
}

TEST_F(BreakablesTest, ACrateDropsAboveItselfAndItsOwnStagesGateWaitsForTheDrops) {
  DropManager* drops = actors_test::MakeDropManager(20);
  auto* flow = Make<StageManager>("Flow");
  flow->stages.push_back(std::make_unique<Stage>());
  flow->stages.push_back(std::make_unique<Stage>());
  // The stage being played and the stage that holds the crate are different ones. Breaking the
  // crate must clear the flag of its holder, even though the other is active.
  Stage& played = *flow->stages[0];
  Stage& next = *flow->stages[1];
  played.isActive = true;
  auto* crate = Show<Crate>({210, 170, 110, 255}, {0.f, 0.f, 40.f});
  ASSERT_NE(crate, nullptr);
  next.pooledItems.emplace_back(crate);
  next.hasCrate = true;
  played.hasCrate = true;  // a crate of its own, still unbroken
  // The exit rule of a stage, as the stage flow applies it.
  auto gateOpen = [&](const Stage& s) { return RunHooks::EnemiesAlive() == 0 && !drops->HasDropsOut() && !s.hasCrate && !s.hasPickups; };
  std::vector<bool> openings;
  // Each request to refresh the exit is recorded with the gate's state at that moment, so the
  // order of events can be checked afterwards.
  RunHooks::stageExitRefresh = [&] { openings.push_back(gateOpen(next)); };
  // The mech stands 10 units in front of the crate, clear of it while it breaks.
  MoveMech({0.f, 0.f, 30.f});
  crate->Activate();
  crate->DoDamage();
  RunFor(0.2f);
  EXPECT_TRUE(crate->active());
  crate->DoDamage();
  EXPECT_FALSE(crate->active());
  // Exactly one refresh has come, and it found the gate closed. Had the crate cleared its flag
  // without its drops being counted as out, the gate would have opened here for a moment.
  EXPECT_EQ(openings, std::vector<bool>{false}) << "checked when it breaks, its drops still to come";
  EXPECT_FALSE(next.hasCrate);
  EXPECT_TRUE(played.hasCrate) << "another stage's crate flag stays";
  Step();
  ASSERT_FALSE(drops->alive.empty());
  // The drops start about 1.2 above the floor, with room for the movement of one frame.
  EXPECT_NEAR(drops->alive.front()->transform().position().y, 1.2f, 0.5f);
  EXPECT_FALSE(gateOpen(next));

  RunFor(6.f);
  EXPECT_TRUE(drops->alive.empty());
  // The experience gained equals one xpDrop. The heart pool still has its 20 items, so the crate
  // did not make it grow.
  EXPECT_EQ(game->xp(), game->data->xpDrop);
  EXPECT_EQ(drops->poolHearts->pool.size(), 20u);
  ASSERT_FALSE(openings.empty());
  EXPECT_TRUE(openings.back());
  EXPECT_EQ(std::count(openings.begin(), openings.end(), true), 1) << "open only once the last drop is in";
}

TEST_F(HazardsTest, ASuperMineSpreadsItsBlastsEvenlyAndSurvivesBadArming) {
  struct Case {
    int blasts;
    float fuse;
    std::size_t shots;
  };
  // A usual bomb, one without a fuse, one with no blasts and one with both values negative. The
  // last two must fire nothing.
  for (const Case c : {Case{6, 1.f, 6}, Case{4, 0.f, 4}, Case{0, 1.f, 0}, Case{-2, -1.f, 0}}) {
    SCOPED_TRACE(c.blasts);
    // The fixture is taken down and built again by hand, so that shots of one case are not counted
    // in the next.
    TearDown();
    SetUp();
    GameObject* go = GameObject::Create("SuperMine");
    auto* mine = go->AddComponent<SuperMine>();
    // Eight indicators are more than any case needs, so the surplus must be seen to be hidden.
    for (int i = 0; i < 8; ++i) mine->indicators.push_back(GameObject::Create("Indicator", &go->transform()));
    auto* owner = Make<actors_test::FakeEnemy>("Bomber");
    engine::LogCapture log;
    mine->Setup(owner, c.fuse, c.blasts);
    // The angle between blasts comes from dividing by their number, which for 0 must not leave NaN
    // behind.
    EXPECT_FALSE(std::isnan(mine->angleDelta));
    int indicatorsShown = 0;
    for (const auto& i : mine->indicators) indicatorsShown += i->activeSelf() ? 1 : 0;
    EXPECT_EQ(indicatorsShown, std::max(c.blasts, 0));
    // A fuse of 1 s gets its 60 frames and 5 to spare; a fuse of 0 or below must go off within a
    // single frame.
    Step(c.fuse > 0.f ? static_cast<int>(c.fuse * 60.f) + 5 : 1);
    EXPECT_FALSE(mine->active());
    const auto shots = arena->Flying(BulletType::Fireblast);
    ASSERT_EQ(shots.size(), c.shots);
    if (c.blasts <= 0) {
      EXPECT_TRUE(log.Contains("fires none"));
    }
    if (shots.empty()) continue;
    std::vector<float> angles;
    for (Bullet* b : shots) {
      const Vector3 f = b->transform().forward();
      // The heading is measured from z toward x and brought into 0 to 360 degrees: a shot along x
      // gives 90 + 360 = 450, and the remainder is 90.
      angles.push_back(std::fmod(std::atan2(f.x, f.z) * 180.f / 3.14159265f + 360.f, 360.f));
    }
    std::sort(angles.begin(), angles.end());
    const float delta = 360.f / static_cast<float>(c.blasts);
    // The ring starts either straight ahead or turned by half a step, so for six blasts the
    // smallest angle is 0 or 30. From there the steps must be even, 60 degrees for six and 90 for
    // four.
    EXPECT_TRUE(std::abs(angles[0]) < 0.05f || std::abs(angles[0] - delta / 2.f) < 0.05f) << angles[0];
    for (std::size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], delta, 0.05f);
  }
}

TEST_F(HazardsTest, StaticPoolsAreFoundByTypeAndAGroundRingGoesWithItsItem) {
  GameObject* root = GameObject::Create("Statics");
  root->SetActive(false);
  std::vector<ObstaclesPool*> made;
  for (ObstacleType type : {ObstacleType::Obstacle, ObstacleType::Obstacle_water, ObstacleType::Obstacle}) {
    GameObject* go = GameObject::Create("Pool", &root->transform());
    // The child with a PoolItem is what the pool has to hand out.
    GameObject::Create("Block", &go->transform())->AddComponent<PoolItem>();
    auto* pool = go->AddComponent<ObstaclesPool>();
    pool->obstacleType = type;
    made.push_back(pool);
  }
  made[1]->gameObject().SetActive(false);  // inactive pools count too
  // The manager is added last, under an inactive root, so all three pools are its children by the
  // time it wakes and collects them.
  auto* statics = root->AddComponent<ObstacleManager>();
  root->SetActive(true);
  EXPECT_EQ(statics->pools.at(ObstacleType::Obstacle), made[2]) << "a later pool of a type replaces an earlier one";
  EXPECT_EQ(statics->pools.at(ObstacleType::Obstacle_water), made[1]);
  PoolItem* block = statics->OnShowPoolItem(ObstacleType::Obstacle, {3.f, 0.f, 4.f}, {});
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->transform().position(), Vector3(3.f, 0.f, 4.f));
  engine::LogCapture log;
  // Asking for a type without a pool gives null and a message, and the caller has to be ready for
  // that.
  EXPECT_EQ(statics->OnShowPoolItem(ObstacleType::SuperMine, {}, {}), nullptr);
  EXPECT_TRUE(log.Contains("no pool of SuperMine"));

  auto* ring = Make<StageMarker>("Ring");
  ring->SetupItem(block, 1.5f);
  // The radius of 1.5 becomes a scale of 3, the diameter, on each axis.
  EXPECT_EQ(ring->transform().localScale(), Vector3(3.f, 3.f, 3.f));
  Step();
  EXPECT_TRUE(ring->active());
  // The ring is not hidden directly; it notices in its next frame that its item has gone and
  // follows.
  statics->HideAll();
  Step();
  EXPECT_FALSE(ring->active());
}

// Supplies templates that hold little more than the hazard component, so that a refusal comes from
// the data or from the missing component. The plain template has no hazard at all.
class HazardLoadTest : public HazardsTest {
 protected:
  static constexpr const char* kSpikes = "_Test_Spikes";
  static constexpr const char* kCannon = "_Test_Cannon";
  static constexpr const char* kSaw = "_Test_Saw";
  static constexpr const char* kPlain = "_Test_Plain";

  void SetUp() override {
    HazardsTest::SetUp();
    engine::Resources::RegisterTemplate(kSpikes, [] { return Root<Spikes>("Spikes"); });
    engine::Resources::RegisterTemplate(kCannon, [] { return Root<Cannon>("Cannon"); });
    engine::Resources::RegisterTemplate(kSaw, [] { return Root<Saw>("Saw"); });
    engine::Resources::RegisterTemplate(kPlain, [] { return GameObject::Create("Plain"); });
  }
  template <class T>
  static GameObject* Root(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<T>();
    return go;
  }

  // Wakes a manager with the given data and then loads it directly, so the pools can be read as
  // soon as this returns.
  DynamicObstacleManager* Load(std::vector<std::shared_ptr<ObstacleData>> data) {
    GameObject* go = GameObject::Create("Hazards");
    go->SetActive(false);
    auto* manager = go->AddComponent<DynamicObstacleManager>();
    manager->obstacleData = std::move(data);
    go->SetActive(true);
    manager->LoadAssets();
    return manager;
  }
};

TEST_F(HazardLoadTest, BadHazardDataIsRefusedAtLoadAndTheRestServesItsColours) {
  auto first = Data("SpikesA", {96, 96, 96, 255}, kSpikes);
  first->spawnObstacle = false;
  // The twin shares the colour but differs in its template and its wall flag. If the pool came
  // from one entry and the data from the other, the checks after spawning would show it.
  auto twin = Data("SpikesB", {96, 96, 96, 255}, kCannon);
  twin->spawnObstacle = true;
  auto legend = Data("OnTheWall", StageLegend::obstacle, kSpikes);
  auto stuck = Data("StuckCannon", {128, 0, 0, 255}, kCannon);
  // A cannon with a period of 0 would have no time between its shots, so it is refused at load and
  // its colour serves nothing.
  stuck->attackFrecuency = 0.f;
  auto plain = Data("NoHazard", {1, 1, 1, 255}, kPlain);
  auto saw = Data("Saw", StageLegend::saw, kSaw);
  engine::LogCapture log;
  DynamicObstacleManager* manager = Load({first, twin, legend, stuck, plain, saw});
  EXPECT_TRUE(log.Contains("\"SpikesB\" takes the colour 96,96,96,255 of an earlier hazard"));
  EXPECT_TRUE(log.Contains("\"OnTheWall\" takes the stage legend's colour"));
  EXPECT_TRUE(log.Contains("\"StuckCannon\" has a period of 0"));
  EXPECT_TRUE(log.Contains("holds no hazard"));
  // Of the six entries just the first spikes and the saw are left.
  EXPECT_EQ(manager->pools.size(), 2u);

  // Starts as true, so the false read below must have been written by the call.
  bool wall = true;
  PoolItem* spikes = manager->SpawnObstacle({96, 96, 96, 255}, {2.f, 0.f, 3.f}, wall);
  EXPECT_NE(dynamic_cast<Spikes*>(spikes), nullptr) << "the pool and the data agree";
  EXPECT_FALSE(wall);
  EXPECT_EQ(manager->GetEnemyData({96, 96, 96, 255}), first);
  EXPECT_EQ(manager->SpawnObstacle({128, 0, 0, 255}, {}, wall), nullptr);
  // A colour without a hazard gives null and leaves the wall flag false, so a refused entry places
  // no block either.
  EXPECT_FALSE(wall);
  EXPECT_EQ(manager->GetEnemyData({128, 0, 0, 255}), nullptr);

  Stage stage;
  Saw* rail = manager->SpawnSaw(stage, StageLegend::saw, {0.f, 0.f, 5.f}, 3, false);
  ASSERT_NE(rail, nullptr);
  EXPECT_TRUE(stage.Holds(rail)) << "saws are recorded with the stage's hazards";
  EXPECT_EQ(rail->width, 3.f);
}

}  // namespace
