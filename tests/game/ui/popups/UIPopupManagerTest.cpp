#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "game/ui/popups/UINetworkWait.h"
#include "tests/game/ui/popups/PopupTestSupport.h"

namespace {

// A popup class of its own, to check the typed getters.
class NamedPopup : public UIPopup {};

class UIPopupManagerTest : public gameuitest::PopupTest {};

TEST_F(UIPopupManagerTest, ManagersShowTheirOwnPopupsByTypeAndLogTypesTheyDoNotList) {
  Load(1);
  for (const auto& [type, popup] : popups) EXPECT_FALSE(Open(type)) << EnumText::Name(type);
  EXPECT_FALSE(menu->IsShowing());

  EXPECT_EQ(menu->ShowPopup(PopupType::BuyEnergy), popups[PopupType::BuyEnergy]);
  EXPECT_EQ(run->ShowPopup(PopupType::Revive), popups[PopupType::Revive]);
  EXPECT_EQ(run->popupsList.size(), 7u);  // the run canvas lists types 0 to 6
  EXPECT_TRUE(menu->IsShowing(PopupType::BuyEnergy));
  EXPECT_TRUE(run->IsShowing());
  EXPECT_EQ(menu->GetPopup<UIPopup>(PopupType::TimeRewards), popups[PopupType::TimeRewards]);
  EXPECT_FALSE(Open(PopupType::TimeRewards));  // getting does not show

  engine::LogCapture log;
  EXPECT_EQ(menu->ShowPopup(PopupType::Revive), nullptr);
  EXPECT_TRUE(log.Contains("could not find popupType Revive"));
  EXPECT_EQ(run->GetPopup<UIPopup>(PopupType::CrateReward), nullptr);
  EXPECT_TRUE(log.Contains("could not find popupType CrateReward"));
  EXPECT_FALSE(run->HidePopup(PopupType::BuyEnergy));
  EXPECT_FALSE(menu->IsShowing(PopupType::Revive));
  // A listed popup of another class is a programming error.
  EXPECT_THROW(menu->GetPopup<NamedPopup>(PopupType::BuyEnergy), std::bad_cast);
}

TEST_F(UIPopupManagerTest, ShowingAnOpenPopupAgainBringsItToTheFrontAndKeepsTheOthersOpen) {
  Load(1);
  menu->ShowPopup(PopupType::BuyEnergy);
  menu->ShowPopup(PopupType::TimeRewards);
  auto& energy = popups[PopupType::BuyEnergy]->transform();
  auto& time = popups[PopupType::TimeRewards]->transform();
  EXPECT_GT(time.GetSiblingIndex(), energy.GetSiblingIndex());
  menu->ShowPopup(PopupType::BuyEnergy);
  EXPECT_GT(energy.GetSiblingIndex(), time.GetSiblingIndex());
  EXPECT_TRUE(Open(PopupType::TimeRewards));
}

TEST_F(UIPopupManagerTest, HidingRunsTheCloseSoundAndCallbackOnceAndOnlyForAnOpenPopup) {
  Load(1);
  int calls = 0;
  EXPECT_FALSE(menu->HidePopup(PopupType::BuyEnergy));
  EXPECT_TRUE(Played().empty());

  menu->ShowPopup(PopupType::BuyEnergy)->OnCloseCallback = [&] { ++calls; };
  EXPECT_TRUE(menu->HidePopup(PopupType::BuyEnergy));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Played(), std::vector<std::string>{"UIPopupClose"});
  menu->ShowPopup(PopupType::BuyEnergy);
  ASSERT_TRUE(ui.Click("MenuCanvas/PopupBuyEnergy/Window/ButtonClose"));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Open(PopupType::BuyEnergy));
  EXPECT_EQ(Played().size(), 2u);
}

// Hiding all leaves a pending callback in place, but a popup opened again from hidden starts
// clean, so the old callback can never fire on a later close.
TEST_F(UIPopupManagerTest, HideAllKeepsAPendingCallbackButReopeningClearsIt) {
  Load(1);
  int calls = 0;
  UIPopup* popup = menu->ShowPopup(PopupType::InsufficientHC);
  popup->OnCloseCallback = [&] { ++calls; };
  menu->ShowPopup(PopupType::TimeRewards);
  menu->HideAllPopups();
  EXPECT_FALSE(menu->IsShowing());
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(static_cast<bool>(popup->OnCloseCallback));

  menu->ShowPopup(PopupType::InsufficientHC);
  menu->HidePopup(PopupType::InsufficientHC);
  EXPECT_EQ(calls, 0);

  // Showing a popup that is already open keeps its callback.
  menu->ShowPopup(PopupType::InsufficientHC)->OnCloseCallback = [&] { ++calls; };
  menu->ShowPopup(PopupType::InsufficientHC);
  menu->HidePopup(PopupType::InsufficientHC);
  EXPECT_EQ(calls, 1);
}

TEST_F(UIPopupManagerTest, TheBackKeyClosesOnlyTheTopmostPopupAndFlagsThatFrame) {
  Load(1);
  menu->ShowPopup(PopupType::TimeRewards);
  menu->ShowPopup(PopupType::BuyEnergy);
  // A screen's own back handling runs after the managers and sees the flag.
  struct Watcher : engine::Behaviour {
    UIPopupManagerMain* menu = nullptr;
    std::vector<bool> seen;
    void Update() override {
      if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) seen.push_back(menu->UsedBackBtnThisFrame());
    }
  };
  auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<Watcher>();
  watcher->menu = menu;

  ui.PressBackKey();
  EXPECT_FALSE(Open(PopupType::BuyEnergy));
  EXPECT_TRUE(Open(PopupType::TimeRewards));
  ui.PressBackKey();
  EXPECT_FALSE(Open(PopupType::TimeRewards));
  ui.PressBackKey();  // nothing open in the menu: nothing happens
  EXPECT_EQ(watcher->seen, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(menu->UsedBackBtnThisFrame());
  EXPECT_EQ(Played(), (std::vector<std::string>{"UIPopupClose", "UIPopupClose"}));
}

// Both managers see the same press; the menu's acts first and the run's leaves it alone.
TEST_F(UIPopupManagerTest, OnePressClosesAtMostOnePopupAcrossBothManagersMenuFirst) {
  Load(2);
  menu->ShowPopup(PopupType::InsufficientHC);
  run->ShowPopup(PopupType::Revive);
  ui.PressBackKey();
  EXPECT_FALSE(Open(PopupType::InsufficientHC));
  EXPECT_TRUE(Open(PopupType::Revive));
  ui.PressBackKey();
  EXPECT_FALSE(Open(PopupType::Revive));
  EXPECT_FALSE(Open(PopupType::Paused));
  ui.PressBackKey();  // nothing closable: the run pauses, once
  EXPECT_TRUE(Open(PopupType::Paused));
  EXPECT_EQ(Played(), (std::vector<std::string>{"UIPopupClose", "UIPopupClose", "UIButtonGeneric"}));
}

TEST_F(UIPopupManagerTest, DuringARunTheBackKeyPausesAboveTheAbilityChoiceInsteadOfClosingIt) {
  for (PopupType choice : {PopupType::Levelup, PopupType::StartAbility}) {
    SCOPED_TRACE(EnumText::Name(choice));
    Load(2);
    run->ShowPopup(choice);
    ui.PressBackKey();
    EXPECT_TRUE(Open(choice));
    ASSERT_TRUE(Open(PopupType::Paused));
    EXPECT_GT(popups[PopupType::Paused]->transform().GetSiblingIndex(), popups[choice]->transform().GetSiblingIndex());
    ui.PressBackKey();  // the pause popup is closable: it closes, the choice stays
    EXPECT_FALSE(Open(PopupType::Paused));
    EXPECT_TRUE(Open(choice));
  }
}

TEST_F(UIPopupManagerTest, OutsideARunTheBackKeyWithNothingOpenPausesNothing) {
  Load(1);
  ui.PressBackKey();
  EXPECT_FALSE(Open(PopupType::Paused));
  EXPECT_TRUE(Played().empty());
}

TEST_F(UIPopupManagerTest, TheBackKeyIsIgnoredWhileTheNetworkWaitOverlayIsOn) {
  game::RegisterPopupTemplates();
  Load(1);
  menu->ShowPopup(PopupType::BuyEnergy);
  UINetworkWait::Instance()->Toggle(true);
  ui.PressBackKey();
  EXPECT_TRUE(Open(PopupType::BuyEnergy));
  UINetworkWait::Instance()->Toggle(false);
  ui.PressBackKey();
  EXPECT_FALSE(Open(PopupType::BuyEnergy));
}

}  // namespace
