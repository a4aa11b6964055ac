#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/data/Const.h"
#include "game/foundation/TimeScale.h"
#include "game/ui/popups/UIAcquiredAbilities.h"
#include "game/ui/popups/UIPopupBlackMarket.h"
#include "game/ui/popups/UIPopupReachedStage.h"
#include "game/ui/popups/UIPopupRevive.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

using engine::UITestHarness;

class RunPopupsTest : public hudtest::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    RunHooks::backToMenu = [this] { ++backToMenu; };
  }

  static std::string Path(PopupType type, const std::string& rest) {
    return "RunCanvas/Popups/Popup" + EnumText::Name(type) + "/" + rest;
  }
  bool HudShown() const { return hud->pauseButton->gameObject().activeSelf() && hud->dpad->gameObject().activeSelf(); }
  // A press of the primary button for one frame.
  void Tap() {
    ui.input().MouseDown(0);
    ui.Step();
    ui.input().MouseUp(0);
  }

  int backToMenu = 0;
};

TEST_F(RunPopupsTest, TheBackKeyPausesThroughTheHudAndResumeBringsTheRunBack) {
  ui.PressBackKey();
  EXPECT_TRUE(Open(PopupType::Paused));
  EXPECT_FALSE(HudShown());
  EXPECT_TRUE(TimeScale::paused());
  EXPECT_EQ(Played(), std::vector<std::string>{"UIButtonGeneric"});
  ASSERT_TRUE(ui.Click(Path(PopupType::Paused, "Window/ButtonResume")));
  EXPECT_FALSE(Open(PopupType::Paused));
  EXPECT_TRUE(HudShown());
  EXPECT_FALSE(TimeScale::paused());

  ASSERT_TRUE(ui.Click("RunCanvas/HUD/ButtonPause"));
  EXPECT_TRUE(Open(PopupType::Paused));
  ui.PressBackKey();  // the pause popup is closable
  EXPECT_FALSE(Open(PopupType::Paused));
  EXPECT_FALSE(TimeScale::paused());
}

// Resuming from the pause popup while the ability choice is open under it leaves the run paused
// until the choice is made.
TEST_F(RunPopupsTest, ResumeKeepsTheRunPausedBehindAnOpenAbilityChoice) {
  engine::GameObject::Create("Abilities")->AddComponent<AbilitiesManager>();
  popups->ShowPopup(PopupType::Levelup);
  ui.PressBackKey();
  ASSERT_TRUE(Open(PopupType::Paused));
  ASSERT_TRUE(ui.Click(Path(PopupType::Paused, "Window/ButtonResume")));
  EXPECT_TRUE(Open(PopupType::Levelup));
  EXPECT_TRUE(TimeScale::paused());
  const float time = engine::Time::time;
  Run(1.f);
  EXPECT_EQ(engine::Time::time, time);
  ASSERT_TRUE(ui.Click(Path(PopupType::Levelup, "Window/Ability1")));
  EXPECT_FALSE(TimeScale::paused());
  EXPECT_TRUE(HudShown());
}

TEST_F(RunPopupsTest, BackToMenuAsksFirstAndHidesThePausePopupBeforeLeaving) {
  ui.PressBackKey();
  ASSERT_TRUE(ui.Click(Path(PopupType::Paused, "Window/ButtonMenu")));
  ASSERT_TRUE(Open(PopupType::BackToMenu));
  ASSERT_TRUE(ui.Click(Path(PopupType::BackToMenu, "Window/ButtonCancel")));
  EXPECT_FALSE(Open(PopupType::BackToMenu));
  EXPECT_TRUE(Open(PopupType::Paused));
  EXPECT_EQ(backToMenu, 0);

  ASSERT_TRUE(ui.Click(Path(PopupType::Paused, "Window/ButtonMenu")));
  ASSERT_TRUE(ui.Click(Path(PopupType::BackToMenu, "Window/ButtonOK")));
  EXPECT_EQ(backToMenu, 1);
  EXPECT_FALSE(popups->IsShowing());
  EXPECT_FALSE(TimeScale::paused());
}

TEST_F(RunPopupsTest, ThePausePopupListsTheRunsAbilitiesScalingInOnRealTime) {
  auto* abilities = engine::GameObject::Create("Abilities")->AddComponent<AbilitiesManager>();
  ASSERT_GE(abilities->abilities.size(), 2u);
  abilities->acquiredAbilities = {abilities->abilities[0], abilities->abilities[1]};
  ui.PressBackKey();
  auto* list = UITestHarness::Find<UIAcquiredAbilities>(Path(PopupType::Paused, "Window/AcquiredAbilities"));
  ASSERT_NE(list, nullptr);
  std::vector<bool> shown;
  for (const auto& item : list->items) shown.push_back(item->gameObject().activeSelf());
  EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 2);
  EXPECT_TRUE(shown[0] && shown[1]);
  Run(0.5f);  // the run is paused; the list is not
  for (int i : {0, 1}) {
    EXPECT_TRUE(list->items[i]->img->enabled());
    EXPECT_FLOAT_EQ(list->items[i]->transform().localScale().x, 1.f);
  }
}

// The revive's countdown runs on real time, also while the run is paused, and stops at 0 without
// closing the popup. Offline, exactly 30 HC pays for it; with 29 nothing changes.
TEST_F(RunPopupsTest, AnOfflineReviveCostsThirtyHCAndTheCountdownStopsAtZero) {
  Ferrovane::Json::GameSecurity wire;
  wire.revives = 1;
  PlayerProfile::gameSecurity.emplace(wire);
  for (int hc : {29, 30}) {
    SCOPED_TRACE(hc);
    popups->HideAllPopups();
    PlayerProfile::hc = hc;
    auto* revive = popups->ShowPopup<UIPopupRevive>(PopupType::Revive);
    EXPECT_EQ(revive->reviveCost->text(), "x30");
    TimeScale::Pause("test");
    Run(1.5f);
    EXPECT_EQ(revive->countdown->text(), "4");
    Run(5.f);
    EXPECT_EQ(revive->countdown->text(), "0");
    EXPECT_TRUE(Open(PopupType::Revive));
    TimeScale::Resume("test");
    ASSERT_TRUE(ui.Click(Path(PopupType::Revive, "Window/ButtonRevive")));
    EXPECT_EQ(PlayerProfile::hc, hc == 30 ? 0 : 29);
    EXPECT_EQ(PlayerProfile::gameSecurity->revives, hc == 30 ? 0 : 1);
    EXPECT_EQ(Open(PopupType::Revive), hc != 30);
  }
  EXPECT_EQ(Played(), (std::vector<std::string>{"UIButtonBuy", "UIButtonBuy"}));
}

TEST_F(RunPopupsTest, ClosingTheReviveEndsTheRunWithTheResults) {
  popups->ShowPopup(PopupType::Revive);
  ui.PressBackKey();
  EXPECT_FALSE(Open(PopupType::Revive));
  EXPECT_TRUE(Open(PopupType::ReachedStage));
  EXPECT_FALSE(run->runLive());
  // An offline run's results close at once and go back (a new run).
  EXPECT_FALSE(TimeScale::paused());
  ASSERT_TRUE(ui.Click("RunCanvas/Popups/PopupReachedStage/TapToClose"));
  EXPECT_FALSE(Open(PopupType::ReachedStage));
  EXPECT_EQ(backToMenu, 1);
}

class ResultsTest : public RunPopupsTest {
 protected:
  void SetUp() override {
    RunPopupsTest::SetUp();
    PlayerProfile::loaded = true;
    TitleData::levelTable = {0, 100, 200, 300, 400};
    TitleData::progressRewards.level = {0, 10, 20, 30, 40};
  }
  UIPopupReachedStage& Show(std::int64_t before, int gained) {
    PlayerProfile::xp = before;
    GameProgress::xp = gained;
    return *popups->ShowPopup<UIPopupReachedStage>(PopupType::ReachedStage);
  }
  float Fill() const { return popups->GetPopup<UIPopupReachedStage>(PopupType::ReachedStage)->playerLevelFill->fillAmount(); }
  static bool Gated(const UIPopupReachedStage& results) { return !results.closeBtn->enabled(); }
};

TEST_F(ResultsTest, WithoutALevelTheBarFillsOnceFromTheOldFractionToTheNew) {
  GameProgress::SC = 120;
  GameProgress::armorBP = 2;
  GameProgress::stage = 7;
  PlayerProfile::stage = 5;
  UIPopupReachedStage& results = Show(120, 60);
  EXPECT_TRUE(TimeScale::paused());
  EXPECT_TRUE(Gated(results));
  EXPECT_EQ(results.reachedStage->text(), "7");
  EXPECT_TRUE(results.newBest->activeSelf());
  EXPECT_EQ(results.playerLevel->text(), "LV.2");
  std::vector<bool> loot;
  for (const auto& item : results.lootItems) loot.push_back(item->gameObject().activeSelf());
  EXPECT_EQ(loot, (std::vector<bool>{true, false, true, false, false}));  // SC, then the four blueprints
  ui.Step();
  EXPECT_GT(Fill(), 0.2f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(Fill(), 0.8f);
  EXPECT_FALSE(results.levelupScreen->gameObject().activeSelf());
  EXPECT_FALSE(Gated(results));
}

// Two levels gained: one sweep to full, a 0.2 s pause, one card for the last level reached, then
// the fill from 0 to the new fraction. A tap completes a fill; one tap keeps the card, a second
// within half a second hides it.
TEST_F(ResultsTest, TwoLevelsGainedSweepOnceShowOneCardAndTapsSpeedItUp) {
  UIPopupReachedStage& results = Show(150, 200);  // level 1 at one half, to level 3 at one half
  EXPECT_EQ(results.playerLevel->text(), "2");
  Run(0.1f);
  Tap();  // completes the sweep at once
  EXPECT_FLOAT_EQ(Fill(), 1.f);
  Run(0.1f);
  EXPECT_FALSE(results.levelupScreen->gameObject().activeSelf());
  Run(0.2f);
  ASSERT_TRUE(results.levelupScreen->gameObject().activeSelf());
  EXPECT_EQ(results.levelupScreen->titleText->text(), "REACHED LV. 4!");
  EXPECT_EQ(results.levelupScreen->currencyText->text(), "+30");
  Tap();
  Run(0.6f);
  Tap();  // more than half a second after the last tap
  EXPECT_TRUE(results.levelupScreen->gameObject().activeSelf());
  Run(0.2f);
  Tap();
  ui.Step();
  EXPECT_FALSE(results.levelupScreen->gameObject().activeSelf());
  Run(0.6f);
  EXPECT_EQ(results.playerLevel->text(), "LV.4");
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  EXPECT_FALSE(Gated(results));
}

// Until the fill has ended and the results call has stopped saving, or 10 s have passed, neither
// the close button nor the back key closes the results.
TEST_F(ResultsTest, ClosingWaitsForTheFillAndTheSaveForAtMostTenSeconds) {
  GameProgress::saving = true;
  UIPopupReachedStage& results = Show(0, 50);
  ui.PressBackKey();
  EXPECT_TRUE(Open(PopupType::ReachedStage));
  Run(1.f);
  EXPECT_TRUE(Gated(results));
  ASSERT_TRUE(ui.Click(Path(PopupType::ReachedStage, "Window/ButtonClose")));
  EXPECT_TRUE(Open(PopupType::ReachedStage));
  GameProgress::saving = false;
  ui.Step(2);
  EXPECT_FALSE(Gated(results));
  ui.PressBackKey();
  EXPECT_FALSE(Open(PopupType::ReachedStage));
  EXPECT_FALSE(TimeScale::paused());
  EXPECT_EQ(backToMenu, 1);

  GameProgress::saving = true;  // a call that never ends
  UIPopupReachedStage& again = Show(0, 50);
  Run(9.f);
  EXPECT_TRUE(Gated(again));
  Run(2.f);
  EXPECT_FALSE(Gated(again));
  EXPECT_TRUE(again.tapToClose->activeSelf());
}

TEST_F(RunPopupsTest, TheBlackMarketMarksAConfirmedDealSoldAndChargesNothing) {
  const int hc = PlayerProfile::hc;
  auto* market = popups->ShowPopup<UIPopupBlackMarket>(PopupType::BlackMarket);
  EXPECT_FALSE(market->confirmationGO->activeSelf());
  EXPECT_EQ(market->btnDealA->textDealName->text(), "placeholder");
  EXPECT_EQ(market->btnDealA->textDealCost->text(), "x999");
  EXPECT_FALSE(market->btnDealA->soldTickGO->activeSelf());
  ASSERT_TRUE(ui.Click(Path(PopupType::BlackMarket, "Window/DealA")));
  ASSERT_TRUE(market->confirmationGO->activeSelf());
  ASSERT_TRUE(ui.Click(Path(PopupType::BlackMarket, "Window/Confirmation/ButtonCancel")));
  EXPECT_FALSE(market->btnDealA->soldTickGO->activeSelf());
  ASSERT_TRUE(ui.Click(Path(PopupType::BlackMarket, "Window/DealB")));
  ASSERT_TRUE(ui.Click(Path(PopupType::BlackMarket, "Window/Confirmation/ButtonOK")));
  EXPECT_TRUE(market->btnDealB->soldTickGO->activeSelf());
  EXPECT_FALSE(market->btnDealB->textDealCost->gameObject().activeSelf());
  EXPECT_FALSE(market->btnDealA->soldTickGO->activeSelf());
  EXPECT_EQ(PlayerProfile::hc, hc);
}

}  // namespace
