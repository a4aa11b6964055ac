#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/ui/UITestHarness.h"
#include "game/actors/AbilitiesManager.h"
#include "game/actors/Game.h"
#include "game/actors/RunHooks.h"
#include "game/data/GameProgress.h"
#include "game/online/json/PlayerProfile.h"
#include "game/ui/hud/UIPerfect.h"
#include "game/ui/hud/UIStageClear.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/popups/UIButtonAbility.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "game/ui/popups/UIPopupReachedStage.h"
#include "game/ui/popups/UIPopupRevive.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

using engine::UITestHarness;

// A started game with its profile loaded and the run scene behind the menu, against the real
// local backend; the test sets the stored profile through "testSetProfile".
class RunPopupsOnlineTest : public OnlineTest {
 protected:
  void EditContent(const std::filesystem::path& content) override {
    std::ofstream(content / "titledata" / "runLimits_1.json") << R"({"minStageTime": 0})";
  }
  void AddScripts(backend::server::ScriptRegistry& scripts) override {
    AddSetProfileScript(scripts);
  }
  void SetUp() override {
    OnlineTest::SetUp();
    GameProgress::Reset();
    GameProgress::saving = false;
    StartGame();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu" && Loaded() && UIPopupManagerGame::Instance(); }));
    Frames(3);
    RunHooks::backToMenu = [this] { ++backToMenu; };
  }
  void TearDown() override {
    RunHooks::backToMenu = nullptr;
    RunHooks::startGame = nullptr;
    GameProgress::runState = nullptr;
    OnlineTest::TearDown();
  }

  // A run opened on the server ("enterGame": a security block with one revive).
  void OpenRun() {
    PlayerProfile::gameSecurity.reset();
    PlayerProfile::energyData.energy = 5;
    MyProfile::Instance()->EnterGame(false);
    ASSERT_TRUE(RunUntil([] { return PlayerProfile::gameSecurity.has_value(); }));
  }
  // The server's and the game's HC.
  void SetHC(int hc) {
    Script(client(), "testSetProfile", {{"HC", hc}});
    PlayerProfile::hc = hc;
  }
  int ServerHC() {
    const auto reply = Script(client(), "getAllUserData");
    return (*reply.functionResult)["HC"].get<int>();
  }
  static UIPopupManagerGame& Run() { return *UIPopupManagerGame::Instance(); }
  static UIPopupManagerMain& Menu() { return *UIPopupManagerMain::Instance(); }

  int backToMenu = 0;
  engine::UITestHarness ui{0.05f};
};

// With exactly 30 HC the revive is paid on the backend; with 29 the insufficient-HC popup opens
// over the run and nothing changes, and the back key then leaves the revive popup alone.
TEST_F(RunPopupsOnlineTest, AReviveWithThirtyHCIsPaidOnTheBackendAndWithTwentyNineOpensTheHCOffer) {
  OpenRun();
  SetHC(29);
  auto* revive = Run().ShowPopup<UIPopupRevive>(PopupType::Revive);
  revive->OnClickRevive();
  Frames(5);
  EXPECT_TRUE(Menu().IsShowing(PopupType::InsufficientHC));
  EXPECT_EQ(PlayerProfile::hc, 29);
  EXPECT_EQ(ServerHC(), 29);
  EXPECT_EQ(PlayerProfile::gameSecurity->revives, 1);
  ASSERT_TRUE(UIMainMenu::Instance()->gameObject().activeInHierarchy());
  EXPECT_TRUE(RunHooks::mainMenuActive());  // the stage-clear banner stays away meanwhile
  revive->OnClickClose();  // the back key with the HC offer open over the run
  EXPECT_TRUE(Run().IsShowing(PopupType::Revive));
  Menu().HidePopup(PopupType::InsufficientHC);

  SetHC(30);
  UIMainMenu::Instance()->gameObject().SetActive(false);  // the run's view, as during play
  EXPECT_FALSE(RunHooks::mainMenuActive());
  revive->OnClickRevive();
  EXPECT_TRUE(UINetworkWait::IsShown());
  // While "revive" is out, closing would end the run behind the revive: it is ignored.
  revive->OnClickClose();
  EXPECT_TRUE(Run().IsShowing(PopupType::Revive));
  ASSERT_TRUE(RunUntil([] { return !UINetworkWait::IsShown(); }, 200));
  EXPECT_FALSE(Run().IsShowing(PopupType::Revive));
  EXPECT_FALSE(Run().IsShowing(PopupType::ReachedStage));
  EXPECT_EQ(PlayerProfile::hc, 0);
  EXPECT_EQ(ServerHC(), 0);
  EXPECT_EQ(PlayerProfile::gameSecurity->revives, 0);
  EXPECT_TRUE(Game::Instance()->runLive());
}

// The run's end through the real "gameOver": the results stay gated until the call has been
// answered, then close and go back to the menu with the profile credited.
TEST_F(RunPopupsOnlineTest, TheResultsOpenWhenTheRunEndsAndCloseOnceGameOverIsAnswered) {
  OpenRun();
  const int sc = PlayerProfile::sc;
  GameProgress::SC = 70;
  Game::Instance()->ShowMatchOver();
  auto* results = Run().GetPopup<UIPopupReachedStage>(PopupType::ReachedStage);
  ASSERT_TRUE(results->gameObject().activeSelf());
  EXPECT_TRUE(GameProgress::saving);
  EXPECT_TRUE(TimeScale::paused());
  EXPECT_FALSE(results->closeBtn->enabled());
  ASSERT_TRUE(RunUntil([results] { return results->closeBtn->enabled(); }, 400));
  EXPECT_FALSE(GameProgress::saving);
  EXPECT_EQ(PlayerProfile::sc, sc + 70);
  results->OnClickClose();
  EXPECT_FALSE(results->gameObject().activeSelf());
  EXPECT_FALSE(TimeScale::paused());
  EXPECT_EQ(backToMenu, 1);
}

// A stage-clear banner left from the run before (with its perfect banner) goes when the server
// grants the next run.
TEST_F(RunPopupsOnlineTest, AGrantedRunHidesTheStageBannersOfTheRunBefore) {
  ASSERT_TRUE(UIStageClear::Instance() && UIPerfect::Instance());
  UIStageClear::Instance()->gameObject().SetActive(true);
  UIPerfect::Instance()->gameObject().SetActive(true);
  OpenRun();
  EXPECT_FALSE(UIStageClear::Instance()->gameObject().activeSelf());
  EXPECT_FALSE(UIPerfect::Instance()->gameObject().activeSelf());
}

TEST_F(RunPopupsOnlineTest, TheAbilityChoicePausesTheRunUntilAnAbilityIsTaken) {
  engine::GameObject::Create("Abilities")->AddComponent<AbilitiesManager>();
  Run().ShowPopup(PopupType::Levelup);
  EXPECT_TRUE(TimeScale::paused());
  Frames(3);
  ASSERT_TRUE(UITestHarness::IsShown("RunCanvas/Popups/PopupLevelup/Window/Ability2"));
  Run().GetPopup<UIPopup>(PopupType::Levelup)->GetComponentInChildren<UIButtonAbility>()->OnClickAbility();
  EXPECT_FALSE(Run().IsShowing(PopupType::Levelup));
  EXPECT_FALSE(TimeScale::paused());
  EXPECT_EQ(AbilitiesManager::Instance()->acquiredAbilities.size(), 1u);
}

// The resume offer: confirming leaves the menu for the saved run; cancelling deletes it; the back
// key keeps it for the next time.
TEST_F(RunPopupsOnlineTest, TheResumeOfferConfirmsCancelsOrKeepsTheSavedRun) {
  OpenRun();
  GameProgress::runState = [] { return GameProgress::RunState{{}, 300, false}; };
  std::vector<bool> started;
  RunHooks::startGame = [&](bool resume) { started.push_back(resume); };
  const auto offer = [&] {
    GameProgress::SaveGame(4);
    UIMainMenu::Instance()->gameObject().SetActive(true);
    Menu().ShowPopup(PopupType::ResumeProgress);
  };
  offer();
  ui.PressBackKey();
  EXPECT_FALSE(Menu().IsShowing(PopupType::ResumeProgress));
  EXPECT_TRUE(GameProgress::GetSavedGame().has_value());
  EXPECT_TRUE(started.empty());

  offer();
  ASSERT_TRUE(ui.Click("MenuCanvas/Popups/PopupResumeProgress/Window/ButtonCancel"));
  EXPECT_FALSE(Menu().IsShowing(PopupType::ResumeProgress));
  EXPECT_FALSE(GameProgress::GetSavedGame().has_value());
  EXPECT_TRUE(started.empty());

  offer();
  GameProgress::SC = 33;
  ASSERT_TRUE(ui.Click("MenuCanvas/Popups/PopupResumeProgress/Window/ButtonConfirm"));
  EXPECT_EQ(started, std::vector<bool>{true});
  EXPECT_FALSE(Menu().IsShowing(PopupType::ResumeProgress));
  EXPECT_FALSE(UIMainMenu::Instance()->gameObject().activeSelf());
  EXPECT_EQ(GameProgress::SC, 0);
  EXPECT_TRUE(GameProgress::GetSavedGame().has_value());  // the resumed run reads it
}

}  // namespace
}  // namespace onlinetest
