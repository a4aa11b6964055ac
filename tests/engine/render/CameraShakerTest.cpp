/*
 * Checks that a camera shake shows when the frame is drawn but stays hidden from game code, and
 * that the camera's own placement comes back afterwards. SetUp hangs a camera with a Watcher and a
 * CameraShaker under a rig. During Step the Watcher samples the position in Update and LateUpdate,
 * where the offset must be off; once Step returns the offset is on again, and that is what the
 * tests read through cam(). They compare local placement with rest and restRotation.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

// Notes where the camera is while game code runs.
class Watcher : public Behaviour {
 public:
  Vector3 seenInUpdate;
  Vector3 seenInLateUpdate;
  void Update() override { seenInUpdate = transform().localPosition(); }
  void LateUpdate() override { seenInLateUpdate = transform().localPosition(); }
};

class CameraShakerTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    GameObject* rig = GameObject::Create("Rig");
    // The rig stands away from the origin, so that local and world positions of the camera differ
    // and mixing them up would fail the comparisons.
    rig->transform().set_position({0, 10, -5});
    GameObject* go = GameObject::Create("Camera", &rig->transform());
    go->transform().set_localPosition(rest);
    go->transform().set_localRotation(restRotation);
    go->AddComponent<Camera>();
    watcher = go->AddComponent<Watcher>();
    shaker = go->AddComponent<CameraShaker>();
  }
  Transform& cam() { return shaker->transform(); }

  const Vector3 rest{0.25f, 1.5f, -2.f};
  // Not the identity, so that resetting the rotation instead of restoring it would be noticed.
  const Quaternion restRotation = Quaternion::Euler(30, 10, 0);
  Watcher* watcher = nullptr;
  CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakerTest, AShakeMovesTheCameraWhileDrawnAndRestoresItExactly) {
  shaker->Shake();  // the preset: 0.05 s in, 0.5 s out
  bool moved = false;
  for (int frame = 0; frame < 8; ++frame) {
    Step();
    // Gathered over the frames, because one visibly shaken frame is enough and a single offset may
    // happen to be zero.
    moved = moved || cam().localPosition() != rest;
    EXPECT_EQ(watcher->seenInUpdate, rest);  // game code never sees the offset
    EXPECT_EQ(watcher->seenInLateUpdate, rest);
  }
  EXPECT_TRUE(moved);
  // Together with the loop this makes 20 frames or 1.25 s, well beyond the 0.55 s of the preset.
  Step(12);  // past the fade-out
  EXPECT_EQ(shaker->activeShakeCount(), 0);
  const Vector3 p = cam().localPosition();
  // Compares the raw floats, so a restore that leaves a rounding error behind fails, however
  // tolerant the comparison of Vector3 may be.
  EXPECT_TRUE(p.x == rest.x && p.y == rest.y && p.z == rest.z);
  EXPECT_EQ(cam().localRotation(), restRotation);
}

TEST_F(CameraShakerTest, CancelAllRestoresAtOnce) {
  shaker->ShakeOnce(5.f, 20.f, 0.f, 10.f);
  Step(3);
  // Makes sure there is an offset to take away; without it the checks below would pass for no
  // reason.
  ASSERT_NE(cam().localPosition(), rest);
  shaker->CancelAll();
  EXPECT_EQ(shaker->activeShakeCount(), 0);
  EXPECT_EQ(cam().localPosition(), rest);
  EXPECT_EQ(cam().localRotation(), restRotation);
  // One more frame shows that the cancelled shake isn't applied again.
  Step();
  EXPECT_EQ(cam().localPosition(), rest);
}

TEST_F(CameraShakerTest, CancelAllWithAFadeDiesAwayOverThatTime) {
  shaker->ShakeOnce(5.f, 20.f, 0.f, 10.f);
  Step(2);
  // A fade of 0.25 s lasts 4 frames: the shake is still active after 3 and gone after 5.
  shaker->CancelAll(0.25f);
  Step(3);
  EXPECT_EQ(shaker->activeShakeCount(), 1);
  Step(2);
  EXPECT_EQ(shaker->activeShakeCount(), 0);
  EXPECT_EQ(cam().localPosition(), rest);
}

TEST_F(CameraShakerTest, APlacementSetWhileTheOffsetIsOnIsKept) {
  shaker->ShakeOnce(5.f, 20.f, 0.f, 10.f);
  Step(2);
  cam().set_localPosition({4, 4, 4});  // placed between frames, while the offset is on
  Step();
  EXPECT_EQ(watcher->seenInUpdate, Vector3(4, 4, 4));
  EXPECT_NE(cam().localPosition(), Vector3(4, 4, 4));  // shaken again for drawing
  // The restore has to lead to the new placement. Going back to the position saved before the
  // shake would undo what game code had set.
  shaker->CancelAll();
  EXPECT_EQ(cam().localPosition(), Vector3(4, 4, 4));
}

TEST_F(CameraShakerTest, AShakeHoldsStillWhileTimeIsStopped) {
  shaker->ShakeOnce(5.f, 20.f, 0.f, 1.f);
  Step();
  Time::timeScale = 0.f;
  // 30 frames are 1.875 s of unscaled time. The shake is neither shown nor used up meanwhile, so
  // switching to unscaled time lets it carry on from where it stopped.
  Step(30);
  EXPECT_EQ(cam().localPosition(), rest);
  EXPECT_EQ(shaker->activeShakeCount(), 1);
  shaker->set_useUnscaledTime(true);
  Step();
  EXPECT_NE(cam().localPosition(), rest);
}

TEST_F(CameraShakerTest, AnInactiveCameraIsNotShaken) {
  shaker->Shake();
  // The shake was started while the camera was active, so it is the inactive object that keeps the
  // offset from being applied.
  shaker->gameObject().SetActive(false);
  Step(3);
  EXPECT_EQ(cam().localPosition(), rest);
}

}  // namespace
