/*
 * Checks how the run camera follows the mech, how the manager switches between cameras and their
 * shakes, and how slow motion and tutorial texts behave. The follow tests place the mech, let the
 * camera settle for some seconds and compare its position with the offset it took at the start.
 * The manager tests build three cameras, each with its own shaker, and watch which is active and
 * which shakes. Time scale is shared by the whole program, so the slow motion test ends by
 * bringing it back to 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "engine/render/Screen.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/CameraManager.h"
#include "game/actors/CameraShakeApply.h"
#include "game/actors/Game.h"
#include "game/actors/SlowMotion.h"
#include "game/actors/TutorialManager.h"
#include "engine/core/Time.h"
#include "game/foundation/Utils.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using actors_test::FakeMech;
using engine::Vector3;

// A run camera 10 above and 6 behind a mech at the origin.
class CameraFollowTest : public actors_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    mech = Make<FakeMech>("Mech");
    game = MakeGame(mech);
    engine::GameObject* go = engine::GameObject::Create("StartCamera");
    // This position must be set before the first step, because the follow script takes its offset
    // to the mech when it starts.
    go->transform().set_position({0.f, 10.f, -6.f});
    go->AddComponent<engine::Camera>();
    follow = go->AddComponent<CameraFollow>();
    Step();
  }

  // Lets the camera settle for `seconds` with the mech at `at`.
  void Settle(Vector3 at, float seconds = 3.f) {
    mech->transform().set_position(at);
    // Three seconds are 180 frames, enough for the camera to come within 0.001 of its goal.
    Step(static_cast<int>(seconds * 60.f));
  }
  // The camera's world position, not its offset from the mech.
  Vector3 Cam() const { return follow->transform().position(); }

  Game* game = nullptr;
  FakeMech* mech = nullptr;
  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, TheOffsetIsTakenAtStartAndScaledToAPortraitFraming) {
  EXPECT_EQ(follow->delta, Vector3(0.f, 10.f, -6.f));  // 1080 x 1920 is 9:16 already
  // At 2340 high a 9:16 frame would be 1316.25 wide, but the screen has 1080. The offset grows by
  // that ratio, 1.21875, so -6 becomes -7.3125.
  engine::Screen::SetResolution(1080, 2340);
  engine::GameObject* go = engine::GameObject::Create("Taller");
  go->transform().set_position({0.f, 10.f, -6.f});
  auto* taller = go->AddComponent<CameraFollow>();
  Step();
  EXPECT_NEAR(taller->delta.z, -6.f * 2340.f * 0.5625f / 1080.f, 1e-4f);
}

TEST_F(CameraFollowTest, EachModeAimsWhereItShouldAndTheHeightNeverChanges) {
  struct Case {
    const char* name;
    MoveType mode;
    engine::Vector2Int limits;
    Vector3 mech;
    float x;
    float z;
  };
  // Following along z means the mech's 5 plus the offset of -6, hence -1. Vertical mode takes x
  // from its column of 3, and horizontal mode leaves z at -6. Free mode follows x but stays 5
  // inside the limits, so with -10 to 10 a mech at 9 gives 5 and one at -9 gives -5.
  const Case cases[] = {
      {"vertical keeps its column", MoveType::Vertical, {0, 10}, {4.f, 0.f, 5.f}, 3.f, -1.f},
      {"horizontal keeps its row", MoveType::Horizontal, {0, 10}, {4.f, 0.f, 5.f}, 4.f, -6.f},
      {"free inside a wide stage", MoveType::Free, {-10, 10}, {2.f, 0.f, 5.f}, 2.f, -1.f},
      {"free at the right edge", MoveType::Free, {-10, 10}, {9.f, 0.f, 5.f}, 5.f, -1.f},
      {"free at the left edge", MoveType::Free, {-10, 10}, {-9.f, 0.f, 5.f}, -5.f, -1.f},
      {"free in a stage 8 wide", MoveType::Free, {0, 8}, {1.f, 0.f, 5.f}, 5.f, -1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same place, since horizontal mode keeps the z it finds.
    follow->transform().set_position({0.f, 10.f, -6.f});
    follow->SetMode(c.mode, 3.f, c.limits);
    Settle(c.mech);
    EXPECT_NEAR(Cam().x, c.x, 1e-3f);
    EXPECT_NEAR(Cam().z, c.z, 1e-3f);
    EXPECT_FLOAT_EQ(Cam().y, 10.f);
  }
}

TEST_F(CameraFollowTest, AModeChangeBlendsSidewaysOverTheSessionsLerpTime) {
  // The time is set before SetMode, so the blend under test is 2 s long: 60 frames are half of it
  // and 150 are past its end.
  game->cameraLerpTime = 2.f;
  follow->SetMode(MoveType::Vertical, 4.f, {0, 10});
  Step(60);  // half way: eased, so not yet there
  EXPECT_GT(Cam().x, 0.5f);
  EXPECT_LT(Cam().x, 3.5f);
  Step(90);
  EXPECT_NEAR(Cam().x, 4.f, 1e-3f);
}

TEST_F(CameraFollowTest, AnUnknownModeIsLoggedAndTheCameraStays) {
  engine::LogCapture log;
  // The cast makes a value outside the known modes. The camera must then hold still even while the
  // mech moves.
  follow->SetMode(static_cast<MoveType>(7), 3.f, {0, 10});
  Settle({5.f, 0.f, 5.f}, 0.5f);
  EXPECT_TRUE(log.Contains("undefined moveType 7"));
  EXPECT_EQ(Cam(), Vector3(0.f, 10.f, -6.f));
}

TEST_F(CameraFollowTest, TheHealRoomZoomRunsFromItsEndValuesAndResetsOnRestart) {
  engine::Camera* cam = follow->cam.get();
  EXPECT_FLOAT_EQ(follow->origFov, 60.f);
  follow->OnHealCameraEnter();
  // Progress runs at 1.5 per second, so the whole zoom from 60 to 50 takes 40 frames. This check
  // falls in the middle, and the next 30 frames carry it past the end.
  Step(20);  // a third of the 1 / 1.5 s zoom
  EXPECT_LT(cam->fieldOfView(), 60.f);
  EXPECT_GT(cam->fieldOfView(), 50.f);
  Step(30);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 50.f);
  follow->OnHealCameraExit();
  // The exit is cut short here, leaving the field of view somewhere between 50 and 60 when the
  // next zoom begins.
  Step(10);
  follow->OnHealCameraEnter();  // starts again from the original field of view
  // The first frame's progress, 1.5 / 60, is already applied when the call returns. Counting from
  // the half-restored value instead of 60 would fail here.
  EXPECT_NEAR(cam->fieldOfView(), 60.f - 10.f * Utils::GetLerpTime(1.5f / 60.f, LerpType::SmootherStep), 1e-3f);
  mech->transform().set_position({2.f, 0.f, 8.f});
  follow->Restart();
  // Five frames are too few for the usual slow approach, so Restart has to put the camera near the
  // mech: 8 - 6 = 2.
  Step(5);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.f);
  EXPECT_NEAR(Cam().z, 2.f, 0.1f);
}

class CameraManagerTest : public actors_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Cameras");
    // Enabling the manager shows its start camera, so the object stays inactive until the three
    // slots are filled.
    go->SetActive(false);
    manager = go->AddComponent<CameraManager>();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* cam = engine::GameObject::Create("Camera" + std::to_string(i));
      manager->cameras[static_cast<std::size_t>(i)] = cam->AddComponent<engine::Camera>();
      shakers[i] = cam->AddComponent<engine::CameraShaker>();
      cam->AddComponent<CameraShakeApply>();
    }
    go->SetActive(true);
    Step();
  }
  bool Active(int i) const { return manager->cameras[static_cast<std::size_t>(i)]->gameObject().activeSelf(); }

  CameraManager* manager = nullptr;
  // Indexed like the manager's cameras, so shakers[1] belongs to cameras[1].
  engine::CameraShaker* shakers[3] = {};
};

TEST_F(CameraManagerTest, EnablingTheManagerShowsTheStartCameraAndEachSwitchShowsOne) {
  EXPECT_TRUE(Active(0));
  EXPECT_FALSE(Active(1));
  EXPECT_FALSE(Active(2));
  // Slot 0 is the start camera, 1 the death camera and 2 the arcade camera.
  manager->OnDeathCamera();
  EXPECT_EQ(manager->currentCamId, 1);
  EXPECT_EQ(manager->GetCurrentCam(), manager->cameras[1].get());
  EXPECT_FALSE(Active(0));
  EXPECT_TRUE(Active(1));
  manager->OnArcadeCamera();
  EXPECT_TRUE(Active(2));
  manager->OnStartCamera();
  EXPECT_TRUE(Active(0));
  EXPECT_FALSE(Active(2));
}

TEST_F(CameraManagerTest, AShakeGoesOnTheCurrentCameraAndASwitchCancelsIt) {
  CameraShakeApply::ShakeCurrentCamera();
  EXPECT_EQ(shakers[0]->activeShakeCount(), 1);
  EXPECT_EQ(shakers[1]->activeShakeCount(), 0);
  // No frame has run since the shake began, so this is the camera's place without any offset.
  const Vector3 placed = manager->cameras[0]->transform().position();
  manager->OnDeathCamera();
  EXPECT_EQ(shakers[0]->activeShakeCount(), 0);
  EXPECT_EQ(manager->cameras[0]->transform().position(), placed);
  CameraShakeApply::ShakeCurrentCamera();
  EXPECT_EQ(shakers[1]->activeShakeCount(), 1);
  engine::Transform& death = manager->cameras[1]->transform();
  const Vector3 still = death.position();
  Step(3);  // between frames the shake's offset is on the camera
  EXPECT_GT(Vector3::Distance(death.position(), still), 0.f);
  // Cancelling must also take the offset off again. Otherwise the camera would stay where the last
  // shaken frame left it.
  manager->cameras[1]->GetComponent<CameraShakeApply>()->CancelShake();
  EXPECT_EQ(shakers[1]->activeShakeCount(), 0);
  EXPECT_EQ(death.position(), still);
}

using RunSwitchesTest = actors_test::RunTest;

TEST_F(RunSwitchesTest, SlowMotionSetsTheRunFactorUnderAnyPause) {
  SlowMotion* slow = Make<SlowMotion>("SlowMotion");
  slow->StartSlowMotion();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.2f);
  TimeScale::Pause("pause");
  // Ending slow motion while paused changes the run factor but not the visible scale. Resuming
  // then gives 1, not the earlier 0.2.
  slow->EndSlowMotion();
  EXPECT_EQ(engine::Time::timeScale, 0.f);  // the pause still holds
  TimeScale::Resume("pause");
  EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(RunSwitchesTest, TutorialTextsShowOneAtAPlaceAndHideTogether) {
  TutorialManager* tutorial = Make<TutorialManager>("Tutorial");
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* label = engine::GameObject::Create("Hint" + std::to_string(i));
    // The labels start hidden, so a visible one can be put down to ShowText.
    label->SetActive(false);
    tutorial->tutorialTexts.emplace_back(label->AddComponent<engine::Text>());
  }
  tutorial->ShowText(2, {1.f, 0.5f, 7.f});
  engine::GameObject& hint = tutorial->tutorialTexts[2]->gameObject();
  EXPECT_TRUE(hint.activeSelf());
  EXPECT_EQ(hint.transform().position(), Vector3(1.f, 0.5f, 7.f));
  engine::LogCapture log;
  // Three texts have the indices 0 to 2, so 3 is just past the end and must be logged, not read.
  tutorial->ShowText(3, Vector3::zero());
  EXPECT_TRUE(log.Contains("no tutorial text 3", engine::LogLevel::Error));
  tutorial->HideAllTexts();
  EXPECT_FALSE(hint.activeSelf());
}

}  // namespace
