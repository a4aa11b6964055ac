/*
 * Steps a scene frame by frame and compares the points a trail keeps with where its object has
 * been. The trail fixture puts the mover and the trail on one object, so a test shapes the path
 * through the mover or by translating the object, then lists or counts the points. The line test
 * needs no frames, since a line's points are set directly by index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

// Moves its object one unit along +x every Update.
class Mover : public Behaviour {
 public:
  bool moving = true;
  void Update() override {
    if (moving) transform().Translate({1, 0, 0}, Space::World);
  }
};

std::vector<float> Xs(const std::vector<Vector3>& points) {
  std::vector<float> xs;
  for (const Vector3& p : points) xs.push_back(p.x);
  return xs;
}

class TrailTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    GameObject* go = GameObject::Create("Bullet");
    mover = go->AddComponent<Mover>();
    trail = go->AddComponent<TrailRenderer>();
    trail->set_time(0.25f);  // four frames
  }
  Mover* mover = nullptr;
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, RecordsPositionsAndForgetsThoseOlderThanItsTime) {
  Step(6);
  // After six frames the object is at x = 6. The point at 2 is exactly four frames old and still
  // counts; the point at 1 is five frames old and gone.
  EXPECT_EQ(Xs(trail->GetPositions()), (std::vector<float>{2, 3, 4, 5, 6}));
  mover->moving = false;
  Step(2);  // standing still adds nothing; old points keep ageing
  EXPECT_EQ(Xs(trail->GetPositions()), (std::vector<float>{4, 5, 6}));
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, MovesShorterThanTheMinimumDistanceAddNoPoint) {
  mover->moving = false;
  trail->set_minVertexDistance(0.5f);
  Step();
  trail->transform().Translate({0.25f, 0, 0});
  Step();
  // The object is only 0.25 from the first point, less than the 0.5 minimum; the next move takes
  // it to 0.75 and adds the second.
  EXPECT_EQ(trail->positionCount(), 1);
  trail->transform().Translate({0.5f, 0, 0});
  Step();
  EXPECT_EQ(trail->positionCount(), 2);
}

TEST_F(TrailTest, NotEmittingOrDisabledRecordsNothing) {
  trail->set_emitting(false);
  Step(3);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->set_emitting(true);
  trail->set_enabled(false);
  Step(3);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, AutodestructDestroysTheObjectOnceTheTrailIsGone) {
  trail->set_autodestruct(true);
  Step(2);
  trail->set_emitting(false);
  Ref<GameObject> bullet(&trail->gameObject());
  Step(4);
  // The last point dates from frame 2, so at frame 6 it is just at its time limit and keeps the
  // object alive; by frame 8 it has gone.
  EXPECT_TRUE(bullet);
  Step(2);
  EXPECT_FALSE(bullet);
}

class LineTest : public rendertest::RenderTest {};

TEST_F(LineTest, PositionsAreSetByIndexWithinTheirCount) {
  auto* line = GameObject::Create("Laser")->AddComponent<LineRenderer>();
  line->set_positionCount(2);
  line->SetPosition(1, {0, 0, 5});
  LogCapture capture;
  line->SetPosition(2, {1, 1, 1});
  EXPECT_TRUE(capture.Contains("SetPosition 2 is outside its 2 positions", LogLevel::Error));
  EXPECT_EQ(line->GetPositions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 5}}));
  line->set_positionCount(3);
  EXPECT_EQ(line->GetPosition(2), Vector3::zero());
}

}  // namespace
