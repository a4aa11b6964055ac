#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/UITestHarness.h"
#include "game/actors/Game.h"
#include "game/actors/RunHooks.h"
#include "game/data/GameProgress.h"
#include "game/stage/StageManager.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UIScreenMaps.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

// Play on the maps screen against the real backend, with the run scene behind the menu: the
// server takes the energy, the menu gives way to the run's first stages, the start ability and
// the pause follow, and leaving through the pause popup comes back to the menu.
class RunStartOnlineTest : public OnlineTest {
 protected:
  void AddScripts(backend::server::ScriptRegistry& scripts) override { AddSetProfileScript(scripts); }
  void SetUp() override {
    OnlineTest::SetUp();
    GameProgress::Reset();
    GameProgress::saving = false;
    StartGame();
    ASSERT_TRUE(RunUntil([] {
      return ActiveScene() == "menu" && Loaded() && StageManager::Instance() && UIScreenManager::Instance() &&
             !UINetworkWait::IsShown();
    }));
    Frames(3);
  }

  // Play pressed on the maps screen; steps until the run is on.
  void PressPlay() {
    UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
    UIScreenManager::Instance()->GetScreen<UIScreenMaps>(ScreenType::Maps)->OnClickPlay();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "game" && StageManager::Instance()->ActiveStage(); }, 400));
  }
  static UIPopupManagerGame& Run() { return *UIPopupManagerGame::Instance(); }
  static bool MenuShown() { return UIMainMenu::Instance()->gameObject().activeSelf(); }

  engine::UITestHarness ui{0.05f};
};

TEST_F(RunStartOnlineTest, PlaySpendsTheEnergyOnTheServerAndLeavesTheMenuForTheFirstStage) {
  const int energy = PlayerProfile::energyData.energy;
  ASSERT_GE(energy, Const::ENERGY_PLAY_COST);
  PressPlay();
  EXPECT_EQ(PlayerProfile::energyData.energy, energy - Const::ENERGY_PLAY_COST);
  const auto stored = Script(client(), "getAllUserData");
  EXPECT_EQ((*stored.functionResult)["energyData"]["energy"].get<int>(), energy - Const::ENERGY_PLAY_COST);
  EXPECT_FALSE(MenuShown());
  EXPECT_EQ(StageManager::Instance()->currentStage, 0);
  EXPECT_EQ(StageManager::Instance()->stages.size(), 3u) << "stages 0, 1 and 2";
  ASSERT_TRUE(GameProgress::GetSavedGame().has_value()) << "a fresh run is saved at stage 0";
  EXPECT_EQ(GameProgress::GetSavedGame()->stage, 0);
  EXPECT_FALSE(Run().IsShowing(PopupType::StartAbility)) << "no start ability without the skill";
  RunFor(1.f);
  EXPECT_FALSE(Run().IsShowing(PopupType::StartAbility));
  EXPECT_FALSE(TimeScale::paused());
}

// With the start-ability skill learned, the choice opens half a second into the run and holds it;
// the back key then pauses over it, and leaving through the pause popup ends in the menu with the
// saved run gone and the run unpaused.
TEST_F(RunStartOnlineTest, TheStartAbilityAndThePauseHoldTheRunAndBackToMenuEndsIt) {
  SetProfile({{"skills", {-1, -1, -1, -1, -1, -1, -1, -1, 0}}});
  ASSERT_EQ(PlayerProfile::GetSkillLevel(SkillType::Initial_Powerup), 0);
  PressPlay();
  ASSERT_TRUE(RunUntil([] { return Run().IsShowing(PopupType::StartAbility); }, 40));
  EXPECT_TRUE(TimeScale::paused());

  ui.PressBackKey();
  EXPECT_TRUE(Run().IsShowing(PopupType::Paused)) << "the back key pauses over the choice";
  EXPECT_TRUE(Run().IsShowing(PopupType::StartAbility)) << "and never closes it";
  Run().ShowPopup(PopupType::BackToMenu);
  ASSERT_TRUE(ui.Click("RunCanvas/Popups/PopupBackToMenu/Window/ButtonOK"));
  Frames(2);
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(ActiveScene(), "menu");
  EXPECT_FALSE(Run().IsShowing(PopupType::Paused));
  EXPECT_FALSE(GameProgress::GetSavedGame().has_value());
  EXPECT_TRUE(StageManager::Instance()->stages.empty());
  EXPECT_FALSE(TimeScale::paused());
}

}  // namespace
}  // namespace onlinetest
