#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SuperCharacterController.h"
#include "engine/physics/SuperStateMachine.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physicstest::ExpectNear;
using physicstest::Place;
using Lines = std::vector<std::string>;

enum class MoveStates { Idle, Walk };

// Walks by `velocity` in its late hook, like a character would; logs the kit's calls.
class Mover : public SuperStateMachine<> {
 public:
  Vector3 velocity;
  Lines log;

  void Awake() override {
    controller = GetComponent<SuperCharacterController>();
    RegisterState(MoveStates::Idle, {.enter = [this] { log.push_back("Idle.enter"); },
                                     .update = [this] { IdleUpdate(); },
                                     .exit = [this] { log.push_back("Idle.exit"); }});
    RegisterState(MoveStates::Walk, {.enter = [this] { log.push_back("Walk.enter"); },
                                     .update = [this] { log.push_back("Walk.update"); }});
  }
  void Start() override { set_currentState(MoveStates::Idle); }

  SuperCharacterController* controller = nullptr;

 protected:
  void EarlyGlobalSuperUpdate() override { log.push_back("early"); }
  void LateGlobalSuperUpdate() override {
    log.push_back("late");
    transform().set_position(transform().position() + velocity * controller->deltaTime());
  }

 private:
  void IdleUpdate() {
    log.push_back("Idle.update");
    if (velocity != Vector3::zero()) set_currentState(MoveStates::Walk);
  }
};

class ControllerTest : public physicstest::EngineTest {
 protected:
  // A controller with a capsule of radius 0.4 and height 2 standing at `position`.
  Mover* MakeMover(Vector3 position) {
    GameObject* go = GameObject::Create("Mover");
    go->transform().set_position(position);
    SuperCharacterController* c = go->AddComponent<SuperCharacterController>();
    c->set_radius(0.4f);
    c->set_height(2.f);
    c->set_center({0, 1, 0});
    return go->AddComponent<Mover>();
  }
  // A unit-wide wall block two high standing on y = 0.
  static void Block(float x, float z) {
    Place<BoxCollider>("Block", {x, 1, z})->set_size({1, 2, 1});
  }
};

TEST_F(ControllerTest, HooksRunEarlyThenTheStateThenLateAndEnteringCallsEnter) {
  Mover* mover = MakeMover({0, 0, 0});
  Step();
  EXPECT_EQ(mover->log, (Lines{"Idle.enter", "early", "Idle.update", "late"}));
  mover->log.clear();
  mover->velocity = {1, 0, 0};
  Step(2);
  EXPECT_EQ(mover->log, (Lines{"early", "Idle.update", "Idle.exit", "Walk.enter", "late",
                               "early", "Walk.update", "late"}));
  EXPECT_EQ(mover->currentState<MoveStates>(), MoveStates::Walk);
  EXPECT_EQ(mover->currentState(), 1);
  // Setting the current state again enters it again.
  mover->log.clear();
  mover->set_currentState(MoveStates::Walk);
  EXPECT_EQ(mover->log, Lines{"Walk.enter"});
}

struct IntervalCase {
  const char* what;
  bool fixed;
  int perSecond;
  int frames;
  int expectedUpdates;
  float expectedDeltaTime;
};

TEST_F(ControllerTest, UpdateIntervalFollowsTheFixedRateOrTheFrame) {
  const IntervalCase cases[] = {
      {"30 per second at 60 frames per second", true, 30, 6, 3, 1.f / 30.f},
      {"120 per second at 60 frames per second", true, 120, 3, 6, 1.f / 120.f},
      {"once per frame without a fixed step", false, 60, 4, 4, 1.f / 60.f},
  };
  for (const IntervalCase& c : cases) {
    Engine::Reset();
    Mover* mover = MakeMover({0, 0, 0});
    mover->controller->set_fixedTimeStep(c.fixed);
    mover->controller->set_fixedUpdatesPerSecond(c.perSecond);
    mover->velocity = {1, 0, 0};
    Step(c.frames);
    const long updates = std::count(mover->log.begin(), mover->log.end(), "early");
    EXPECT_EQ(updates, c.expectedUpdates) << c.what;
    EXPECT_NEAR(mover->controller->deltaTime(), c.expectedDeltaTime, 1e-7f) << c.what;
    // Moved by velocity x interval per update.
    EXPECT_NEAR(mover->transform().position().x, c.expectedUpdates * c.expectedDeltaTime, 1e-5f)
        << c.what;
  }
}

TEST_F(ControllerTest, WalksAlongAWallWithoutEnteringItAndStopsAtTheCorner) {
  // A wall along x at z = 2 and a wall along z at x = 6 meeting it in a corner.
  for (int x = -3; x <= 6; ++x) Block(static_cast<float>(x), 2);
  for (int z = -3; z <= 1; ++z) Block(6, static_cast<float>(z));
  Mover* mover = MakeMover({0, 0, 0});
  mover->velocity = Vector3(1, 0, 1).normalized() * 4.f;
  const float wallZ = 2 - 0.5f - 0.4f;  // where the capsule touches the first wall
  const float wallX = 6 - 0.5f - 0.4f;
  std::vector<float> xs;
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    const Vector3 p = mover->transform().position();
    ASSERT_LE(p.z, wallZ + 1e-3f) << "frame " << frame;
    ASSERT_LE(p.x, wallX + 1e-3f) << "frame " << frame;
    ASSERT_NEAR(p.y, 0, 1e-3f) << "frame " << frame;
    xs.push_back(p.x);
  }
  // It reached the wall early and slid along it: x kept growing after z stopped.
  EXPECT_NEAR(mover->transform().position().z, wallZ, 1e-3f);
  EXPECT_GT(xs[60], xs[30] + 1.f);
  // At the corner it stays put.
  ExpectNear(mover->transform().position(), {wallX, 0, wallZ}, 1e-3f, "corner");
  const Vector3 settled = mover->transform().position();
  Step(10);
  ExpectNear(mover->transform().position(), settled, 1e-4f, "still at the corner");
}

TEST_F(ControllerTest, FastMovesDoNotTunnelThroughAThinWall) {
  // A wall 0.1 thick across z = 5; at 40 units per second one update moves 0.67, more than the
  // capsule's radius (0.4): once per update it would land past the wall's middle.
  Place<BoxCollider>("Thin", {0, 1, 5})->set_size({6, 2, 0.1f});
  for (const bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed rate" : "once per frame");
    Mover* mover = MakeMover({0, 0, 3});
    mover->GetComponent<SuperCharacterController>()->set_fixedTimeStep(fixed);
    mover->velocity = {0, 0, 40};
    Step(20);
    EXPECT_NEAR(mover->transform().position().z, 5 - 0.05f - 0.4f, 1e-3f);
    DestroyImmediate(mover->gameObject());
  }
}

TEST_F(ControllerTest, TriggersAndItsOwnCollidersDoNotPushIt) {
  Place<BoxCollider>("Sensor", {1, 1, 0})->set_isTrigger(true);
  Mover* mover = MakeMover({0, 0, 0});
  mover->gameObject().AddComponent<CapsuleCollider>()->set_center({0, 1, 0});
  Place<BoxCollider>("Fist", {0.3f, 1, 0}, &mover->gameObject());
  mover->velocity = {2, 0, 0};
  Step(30);
  EXPECT_NEAR(mover->transform().position().x, 1.f, 1e-4f);
  EXPECT_NEAR(mover->transform().position().z, 0.f, 1e-6f);
}

struct GroundCase {
  const char* what;
  float height;  // of the capsule's base above the floor
  bool currentlyGrounded;
  float distance;
  bool expected;
};

TEST_F(ControllerTest, GroundTestAndClamping) {
  Place<BoxCollider>("Floor", {0, -0.5f, 0})->set_size({20, 1, 20});
  const GroundCase cases[] = {
      {"acquiring, just above", 0.005f, false, 0.01f, true},
      {"acquiring, too high", 0.3f, false, 0.01f, false},
      {"maintaining, within reach", 0.3f, true, 0.5f, true},
      {"maintaining, out of reach", 0.7f, true, 0.5f, false},
  };
  for (const GroundCase& c : cases) {
    Engine::Reset();
    Place<BoxCollider>("Floor", {0, -0.5f, 0})->set_size({20, 1, 20});
    Mover* mover = MakeMover({0, c.height, 0});
    Step();
    const SuperGround& ground = mover->controller->currentGround();
    EXPECT_EQ(ground.IsGrounded(c.currentlyGrounded, c.distance), c.expected) << c.what;
    EXPECT_NEAR(ground.distance, c.height, 1e-3f) << c.what;
    EXPECT_EQ(ground.collider->name(), "Floor") << c.what;
    ExpectNear(ground.normal, {0, 1, 0}, 1e-3f, c.what);
  }

  // Clamping pulls it down onto ground within reach, and only when switched on.
  Mover* mover = MakeMover({3, 0.3f, 0});
  Step();
  EXPECT_NEAR(mover->transform().position().y, 0.3f, 1e-5f);
  mover->controller->EnableClamping();
  Step();
  EXPECT_NEAR(mover->transform().position().y, 0.f, 1e-3f);
  EXPECT_TRUE(mover->controller->currentGround().IsGrounded(false, 0.01f));
}

TEST_F(ControllerTest, SlopeLimitKeepsItOffSteepRamps) {
  // A ramp rising at 60 degrees towards +x, its foot at x = 1.
  auto ramp = [] {
    BoxCollider* r = Place<BoxCollider>("Ramp", {1 + 2 * 0.866f, 0, 0});
    r->set_size({4, 1, 4});
    r->transform().set_rotation(Quaternion::Euler(0, 0, 60));
  };
  struct Case {
    bool limited;
    bool climbs;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    Engine::Reset();
    ramp();
    Mover* mover = MakeMover({0, 0, 0});
    mover->controller->set_slopeLimit(45);
    if (c.limited) mover->controller->EnableSlopeLimit();
    mover->velocity = {3, 0, 0};
    Step(60);
    const float y = mover->transform().position().y;
    EXPECT_EQ(y > 0.2f, c.climbs) << "limited " << c.limited << ", y " << y;
    if (!c.climbs) continue;
    // Up on the ramp: the ground is too steep to be gained, but it keeps a grounded one.
    const SuperGround& ground = mover->controller->currentGround();
    EXPECT_NEAR(ground.angle, 60.f, 0.5f);
    EXPECT_FALSE(ground.IsGrounded(false, 0.5f));
    EXPECT_TRUE(ground.IsGrounded(true, 0.5f));
  }
}

}  // namespace
