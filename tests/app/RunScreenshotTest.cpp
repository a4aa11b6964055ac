#include <gtest/gtest.h>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/UITestHarness.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PopupTemplates.h"
#include "tests/app/ScreenshotTest.h"

namespace {

using engine::UITestHarness;
using engine::Vector2;
using engine::Vector3;

// An offline run two seconds in (`vantorra --headless --scene game --frames 120 --size 540x960
// --screenshot`; ctest names the picture in VANTORRA_RUN_SCREENSHOT): the first stage with the mech
// on its floor and the heads-up display over it.
class RunScreenshot : public screenshot_test::ScreenshotTest {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;

  void SetUp() override {
    LoadShot("VANTORRA_RUN_SCREENSHOT", kWidth, kHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    game::RegisterScenes();
    game::RegisterAssetTemplates();
    game::RegisterAudioTemplates();
    game::RegisterPopupTemplates();
    engine::SceneManager::LoadScene("game");
    for (int frame = 0; frame < 120; ++frame) {  // as the headless run steps
      engine::MainThreadQueue::JoinWorkers();
      ui.Step(1);
    }
  }

  // Where a point of the world lands on the screen.
  static Vector2 OnScreen(Vector3 world) {
    const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
};

TEST_F(RunScreenshot, TheHudsBarsAndPauseButtonAreDrawnOverTheStage) {
  ExpectDrawn("RunCanvas/HUD/XPBar/Bar");
  ExpectText("RunCanvas/HUD/XPBar/Level");
  ExpectDrawn("RunCanvas/HUD/ButtonPause");
  ExpectText("RunCanvas/HUD/ButtonPause/Text");
  ExpectText("RunCanvas/HUD/Tokens/Count");
}

// The mech stands on the first stage's floor with its full life bar over it (the bar's ends: the
// crosshair may cover its middle).
TEST_F(RunScreenshot, TheMechStandsOnTheFloorUnderItsLifeBar) {
  IPlayer* mech = Game::Instance()->player();
  ASSERT_NE(mech, nullptr);
  ASSERT_EQ(mech->hp(), mech->maxHp());
  ExpectDrawn("DynamicCanvas/PlayerLifeBar/Fill");
  const Vector3 at = Game::Instance()->playerTransform()->position();
  const Vector2 bar = UITestHarness::ScreenCentre(*UITestHarness::Find("DynamicCanvas/PlayerLifeBar"));
  EXPECT_GT(bar.y, OnScreen(at + Vector3{0.f, 1.f, 0.f}).y) << "the bar is over the mech";
  // Behind the mech the floor is one flat colour; the mech is drawn over it.
  const engine::Color floor = At(OnScreen(at + Vector3{0.f, 0.f, -2.f}));
  EXPECT_TRUE(Near(floor, At(OnScreen(at + Vector3{0.f, 0.f, -3.f})), 0.02f));
  EXPECT_FALSE(Near(At(OnScreen(at + Vector3{0.f, 1.f, 0.f})), floor, 0.1f)) << "no mech where it stands";
}

}  // namespace
