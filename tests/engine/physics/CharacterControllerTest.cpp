#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physicstest::ExpectNear;
using physicstest::Place;

// A floor whose top is y = 0, a wall whose face is x = 2, a ceiling whose underside is
// y = 3, and a controller (radius 0.5, height 2, base at its position) at the origin.
class CharacterControllerMoves : public physicstest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Place<BoxCollider>("Floor", {0, -0.5f, 0})->set_size({20, 1, 20});
    Place<BoxCollider>("Wall", {2.5f, 1, 0})->set_size({1, 8, 20});
    Place<BoxCollider>("Ceiling", {-5, 3.5f, 0})->set_size({2, 1, 2});
    controller_ = Place<CharacterController>("Walker", {0, 0.01f, 0});
    controller_->set_center({0, 1, 0});
  }
  Vector3 position() const { return controller_->transform().position(); }

  CharacterController* controller_ = nullptr;
};

TEST_F(CharacterControllerMoves, StandsOnTheFloorAndSlidesAlongTheWall) {
  EXPECT_EQ(controller_->Move({0, -0.2f, 0}), CollisionFlags::Below);
  EXPECT_TRUE(controller_->isGrounded());
  EXPECT_NEAR(position().y, 0, 1e-3f);

  // Diagonally into the wall: stopped at x = 1.5, the z part goes on.
  const CollisionFlags flags = controller_->Move({3, -0.1f, 1});
  EXPECT_TRUE(Any(flags & CollisionFlags::Sides));
  EXPECT_TRUE(Any(flags & CollisionFlags::Below));
  ExpectNear(position(), {1.5f, 0, 1}, 1e-3f, "slid along the wall");

  // In the air nothing is touched.
  controller_->transform().set_position({-2, 1, 0});
  EXPECT_EQ(controller_->Move({0.1f, 0, 0}), CollisionFlags::None);
  EXPECT_FALSE(controller_->isGrounded());
}

TEST_F(CharacterControllerMoves, HitsTheCeilingAndCannotSkipAThinWall) {
  controller_->transform().set_position({-5, 0.5f, 0});
  EXPECT_EQ(controller_->Move({0, 1, 0}), CollisionFlags::Above);
  EXPECT_NEAR(position().y, 1, 1e-3f);  // its top at the ceiling's underside

  Place<BoxCollider>("Thin", {0, 1, 5})->set_size({4, 2, 0.1f});
  controller_->transform().set_position({0, 0, 3});
  EXPECT_TRUE(Any(controller_->Move({0, 0, 4}) & CollisionFlags::Sides));
  EXPECT_NEAR(position().z, 5 - 0.05f - 0.5f, 1e-3f);
}

TEST_F(CharacterControllerMoves, PassesTriggersAndLayersThatDoNotCollideWithItsOwn) {
  Place<BoxCollider>("Sensor", {-1, 1, 0})->set_isTrigger(true);
  BoxCollider* ghost = Place<BoxCollider>("Ghost", {-3, 1, 0});
  ghost->gameObject().set_layer(9);
  Physics::IgnoreLayerCollision(0, 9);
  Physics::SyncTransforms();
  controller_->transform().set_position({0, 0, 0});
  EXPECT_EQ(controller_->Move({-4, 0, 0}), CollisionFlags::None);
  EXPECT_NEAR(position().x, -4, 1e-4f);
  // As a collider it is a capsule like any other.
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-4, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), controller_);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

}  // namespace
