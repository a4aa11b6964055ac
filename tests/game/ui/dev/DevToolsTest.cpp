/*
 * Exercises the developer panels: when they are placed, what their buttons do and how the
 * frame-rate readout behaves while paused. Most tests turn on DevTools::commandLine first and then
 * call Place, because the panels are added only if the switch is on at that moment. The harness
 * then finds objects by path, clicks them and reads their text. Button effects are observed
 * through the RunHooks callbacks and the Const::godMode flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/Const.h"
#include "game/foundation/TimeScale.h"
#include "game/ui/dev/DebugHUD.h"
#include "game/ui/dev/DevTools.h"
#include "game/ui/dev/FPSCounter.h"
#include "game/ui/dev/UICheats.h"
#include "game/ui/hud/UICrosshair.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using engine::UITestHarness;

// The version, the command-line switch and god mode are static and outlive a test, so they are put
// back before the base fixture tears down the rest.
class DevToolsTest : public hudtest::HudTest {
 protected:
  void TearDown() override {
    engine::Application::set_version(version_);
    DevTools::commandLine = false;
    Const::godMode = false;
    HudTest::TearDown();
  }
  // The run's developer panels on the run canvas, started.
  void Place() {
    game::BuildRunDevTools(*UITestHarness::Find("RunCanvas")->GetComponent<engine::RectTransform>());
    ui.Step(2);
  }

 private:
  // Read when the fixture is constructed, before the test body can change the version, so TearDown
  // restores the value the test started with.
  std::string version_ = engine::Application::version();
};

TEST_F(DevToolsTest, ThePanelsArePlacedOnlyWhileTheDeveloperSwitchIsOn) {
  EXPECT_FALSE(DevTools::Enabled());
  Place();
  // Building with the switch off must add nothing at all, not merely a hidden panel.
  EXPECT_EQ(UITestHarness::Find("RunCanvas/DevTools"), nullptr);
  engine::PlayerPrefs::SetInt(DevTools::kSettingKey, 1);
  EXPECT_TRUE(DevTools::Enabled());
  // The stored setting is deleted before the command-line flag is set, to show that either one is
  // enough by itself.
  engine::PlayerPrefs::DeleteKey(DevTools::kSettingKey);
  DevTools::commandLine = true;
  EXPECT_TRUE(DevTools::Enabled());
}

// Once the scene has activated it, the debug panel is hidden with its show button in sight;
// toggling twice comes back to that. Its buttons reach the run flow.
TEST_F(DevToolsTest, TheDebugPanelTogglesAndDrivesTheRunFlow) {
  std::vector<std::string> calls;
  // The hooks are replaced by recorders, so the clicks can be checked by order and argument
  // without changing stage.
  RunHooks::prevStage = [&](bool forced) { calls.push_back(forced ? "prev forced" : "prev"); };
  RunHooks::nextStage = [&](bool forced) { calls.push_back(forced ? "next forced" : "next"); };
  RunHooks::killAll = [&] { calls.push_back("kill"); };
  // Hides the crosshair beforehand; otherwise finding it active later would not prove that the
  // panel had shown it.
  RunHooks::crosshairToggle(false);
  DevTools::commandLine = true;
  Place();
  EXPECT_FALSE(UITestHarness::IsShown("RunCanvas/DevTools/DebugPanel"));
  EXPECT_TRUE(UITestHarness::IsShown("RunCanvas/DevTools/ButtonShowDebug"));
  EXPECT_TRUE(UICrosshair::Instance()->gameObject().activeSelf());  // shown and centred for the panel
  EXPECT_EQ(UICrosshair::Instance()->transform().position(), UICrosshair::Instance()->origPos);

  ASSERT_TRUE(ui.Click("RunCanvas/DevTools/ButtonShowDebug"));
  EXPECT_TRUE(UITestHarness::IsShown("RunCanvas/DevTools/DebugPanel/ButtonHideDebug"));
  EXPECT_FALSE(UITestHarness::IsShown("RunCanvas/DevTools/ButtonShowDebug"));
  EXPECT_EQ(UITestHarness::TextOf("RunCanvas/DevTools/DebugPanel/GodMode"), "godMode: OFF");
  for (const char* button : {"ButtonPrevStage", "ButtonNextStage", "ButtonKillAll", "ButtonGodMode"})
    ASSERT_TRUE(ui.Click(std::string("RunCanvas/DevTools/DebugPanel/") + button));
  // The stage buttons pass forced as true. The god-mode click adds no entry because it flips a
  // flag and calls none of these hooks.
  EXPECT_EQ(calls, (std::vector<std::string>{"prev forced", "next forced", "kill"}));
  EXPECT_TRUE(Const::godMode);
  EXPECT_EQ(UITestHarness::TextOf("RunCanvas/DevTools/DebugPanel/GodMode"), "godMode: ON");

  ASSERT_TRUE(ui.Click("RunCanvas/DevTools/DebugPanel/ButtonHideDebug"));
  EXPECT_FALSE(UITestHarness::IsShown("RunCanvas/DevTools/DebugPanel"));
  EXPECT_TRUE(UITestHarness::IsShown("RunCanvas/DevTools/ButtonShowDebug"));
}

// While the time scale is not 1 the readout says "Pause" (waiting a frame each time round) and
// measures again only once play resumes.
TEST_F(DevToolsTest, TheFrameRateReadoutSaysPauseUntilPlayResumes) {
  // A fixed version lets the whole text of the readout be compared.
  engine::Application::set_version("1.2.3");
  DevTools::commandLine = true;
  Place();
  auto* readout = UITestHarness::Find<FPSCounter>("RunCanvas/DevTools/FPSCounter");
  ASSERT_NE(readout, nullptr);
  ASSERT_TRUE(readout->gameObject().activeSelf());
  Run(0.7f);
  const std::string reading = readout->txt->text();
  // Either 60 or 61 is accepted, since the measured rate can round to one or the other.
  EXPECT_TRUE(reading == "FPS :60\nVERSION: 1.2.3" || reading == "FPS :61\nVERSION: 1.2.3") << reading;

  TimeScale::Pause("test");
  Run(1.f);
  EXPECT_EQ(readout->txt->text(), "Pause");
  TimeScale::Resume("test");
  // One frame is shorter than the 0.1 s a reading takes, so the old text must still stand; the 0.2
  // s run further down is long enough to replace it.
  ui.Step();
  EXPECT_EQ(readout->txt->text(), "Pause");  // the next reading takes 0.1 s of play
  Run(0.2f);
  EXPECT_EQ(readout->txt->text().substr(0, 5), "FPS :");
}

TEST_F(DevToolsTest, TheCheatPanelHidesItsObjectsAndItsResetNeedsAProfileSession) {
  DevTools::commandLine = true;
  engine::Canvas* menu = UIKit::Canvas("MenuCanvas");
  game::BuildMenuCheats(menu->transform());
  ui.Step();
  auto* cheats = UITestHarness::Find<UICheats>("MenuCanvas/Cheats");
  ASSERT_NE(cheats, nullptr);
  // The size is checked first because the loop below would pass on an empty list without testing
  // anything.
  ASSERT_EQ(cheats->toDisable.size(), 2u);
  for (const auto& go : cheats->toDisable) EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(UITestHarness::IsShown("MenuCanvas/Cheats/ButtonReset"));
  // The click has to reach the button, but with no profile session there is nothing to reset. The
  // two direct calls after it check the same condition: they pass by returning.
  ASSERT_TRUE(ui.Click("MenuCanvas/Cheats/ButtonReset"));  // no profile session: nothing happens
  cheats->AddCurrency();
  cheats->LevelUp();
}

}  // namespace
