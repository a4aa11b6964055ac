#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physicstest::ExpectNear;
using physicstest::Place;

class RigidbodyMotion : public physicstest::EngineTest {};

TEST_F(RigidbodyMotion, VelocityAndGravityMoveTheBodyEachStep) {
  const float dt = 1.f / 60.f;
  Rigidbody* falling = Place<Rigidbody>("Falling", {0, 10, 0});
  Rigidbody* sliding = Place<Rigidbody>("Sliding", {0, 0, 0});
  sliding->set_useGravity(false);
  sliding->set_velocity({3, 0, 0});
  Rigidbody* kinematic = Place<Rigidbody>("Kinematic", {0, 5, 0});
  kinematic->set_isKinematic(true);
  kinematic->set_velocity({1, 0, 0});
  Rigidbody* asleep = Place<Rigidbody>("Inactive", {0, 7, 0});
  asleep->gameObject().SetActive(false);

  Step(3);
  // Velocity first, then position: y = 10 + g dt^2 (1 + 2 + 3).
  ExpectNear(falling->velocity(), {0, -9.81f * 3 * dt, 0}, 1e-5f, "falling velocity");
  ExpectNear(falling->transform().position(), {0, 10 - 9.81f * dt * dt * 6, 0}, 1e-5f, "falling");
  ExpectNear(sliding->transform().position(), {9 * dt, 0, 0}, 1e-5f, "sliding");
  ExpectNear(kinematic->transform().position(), {0, 5, 0}, 0, "kinematic");
  ExpectNear(asleep->transform().position(), {0, 7, 0}, 0, "inactive");

  Physics::set_gravity({0, 0, 0});
  const Vector3 before = falling->transform().position();
  Step();
  ExpectNear(falling->transform().position(), before + falling->velocity() * dt, 1e-5f, "no gravity");
}

// A bullet-like body: a trigger sphere flying through a wall box, seen by the wall.
class Counter : public Behaviour {
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(RigidbodyMotion, AMovingTriggerEntersAndLeavesAWall) {
  Counter* wall = Place<BoxCollider>("Wall", {0, 0, 0})->gameObject().AddComponent<Counter>();
  Rigidbody* bullet = Place<Rigidbody>("Bullet", {-2, 0, 0});
  bullet->set_useGravity(false);
  bullet->set_velocity({60, 0, 0});  // one unit per frame
  bullet->gameObject().AddComponent<SphereCollider>()->set_isTrigger(true);
  Step(2);  // at -1, then at 0: inside
  EXPECT_EQ(wall->enters, 1);
  Step(2);  // at 1 (touching only), then 2
  EXPECT_EQ(wall->exits, 1);

  // With detectCollisions off the body is not in the world at all.
  bullet->set_detectCollisions(false);
  bullet->set_velocity({0, 0, 0});
  bullet->transform().set_position({0, 0, 0});
  Step(2);
  EXPECT_EQ(wall->enters, 1);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);  // the wall only
  bullet->set_detectCollisions(true);
  Step();
  EXPECT_EQ(wall->enters, 2);
}

}  // namespace
