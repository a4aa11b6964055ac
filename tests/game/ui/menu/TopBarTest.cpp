/*
 * Checks the menu's top bar counters and the currency animations they start. A test writes a value
 * into the static player profile, calls OnRefreshButton for that counter and then steps time,
 * reading labels, fills and coins from the scene. The refresh compares the profile with the value
 * the counter last took: a rise sends coins before the number counts up, a fall shows the new
 * number at once with a marker. Expected differences therefore depend on the refreshes that came
 * before, starting from the 1,000 SC and 100 HC of the loaded menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/ui/ScrollRect.h"
#include "game/online/MyProfile.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/UICurrencyAnimation.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using engine::UITestHarness;
using Anim = UICurrencyAnimation::AnimationType;

class TopBarTest : public gameuitest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    LoadMenu();
  }
  // The path is built from the enum's text, so the names of the counter objects in the scene have
  // to match it.
  static std::string Label(TopBarButtonType type) {
    return UITestHarness::TextOf("MenuCanvas/TopBar/Counter" + EnumText::Name(type) + "/Text");
  }
  static UITopBarButton* Counter(TopBarButtonType type) {
    return UITestHarness::Find<UITopBarButton>("MenuCanvas/TopBar/Counter" + EnumText::Name(type));
  }
  // The animation of that currency and kind, once made.
  static UICurrencyAnimation::AnimationBase* Animation(TopBarButtonType type, Anim kind) {
    for (const auto& a : UICurrencyAnimation::Instance()->animations)
      if (a->currencyType == type && a->animType == kind) return a.get();
    // Null means that no such animation has been made yet, which some tests use as proof that none
    // was started.
    return nullptr;
  }
  // Gives 0 both when no rise was ever made and when its coins are all hidden, so it can be polled
  // before the first rise. Each coin is tested for null before its object is asked, and the bool
  // adds 0 or 1.
  static int CoinsShown(TopBarButtonType type) {
    auto* rise = dynamic_cast<UICurrencyAnimation::AddAnimation*>(Animation(type, Anim::add));
    int shown = 0;
    if (rise)
      for (const auto& coin : rise->items) shown += coin && coin->gameObject().activeSelf();
    return shown;
  }
  // A dynamic_cast of null gives null, so a missing fall comes back as null and not as an error.
  static UICurrencyAnimation::SubstractAnimation* Fall(TopBarButtonType type) {
    return dynamic_cast<UICurrencyAnimation::SubstractAnimation*>(Animation(type, Anim::substract));
  }
};

// Coins hover for 1 s and fly for 2 s before the number counts up over 0.5 s, on real time.
TEST_F(TopBarTest, ARiseShowsCoinsForThreeSecondsThenCountsUpEvenWithTheRunPaused) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "time scale 0" : "time scale 1");
    if (paused) TimeScale::Pause("test");
    PlayerProfile::sc = 1000;
    // Sets the starting point without an animation. The second round needs it, because the first
    // one leaves the counter at 1,250 and the next rise has to begin at 1,000 again.
    UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, false);
    ASSERT_EQ(Label(TopBarButtonType::SC), "1,000");
    PlayerProfile::sc = 1250;
    UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, true);
    EXPECT_EQ(Label(TopBarButtonType::SC), "1,000");
    EXPECT_EQ(CoinsShown(TopBarButtonType::SC), 8);
    // The checks lie on both sides of each limit: at 2.9 s the coins still fly, at 3.1 s they are
    // gone, at 3.3 s the number is 0.3 s into its count, and at 3.65 s the count, due at 3.5 s, is
    // over.
    StepSeconds(2.9f);
    EXPECT_EQ(Label(TopBarButtonType::SC), "1,000");
    EXPECT_EQ(CoinsShown(TopBarButtonType::SC), 8);
    StepSeconds(0.2f);
    EXPECT_EQ(CoinsShown(TopBarButtonType::SC), 0);
    StepSeconds(0.2f);
    const std::string middle = Label(TopBarButtonType::SC);
    EXPECT_NE(middle, "1,000");
    EXPECT_NE(middle, "1,250");
    StepSeconds(0.35f);
    EXPECT_EQ(Label(TopBarButtonType::SC), "1,250");
    EXPECT_EQ(Counter(TopBarButtonType::SC)->cachedValue, 1250);
  }
}

TEST_F(TopBarTest, CoinsAppearAroundTheManagerSinkThenLandOnTheCountersIcon) {
  PlayerProfile::sc = 5000;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, true);
  auto* rise = dynamic_cast<UICurrencyAnimation::AddAnimation*>(Animation(TopBarButtonType::SC, Anim::add));
  ASSERT_NE(rise, nullptr);
  const engine::Vector3 centre = UICurrencyAnimation::Instance()->transform().position();
  std::vector<float> startY;
  for (const auto& coin : rise->items) {
    // Coins start at most 100 units from the manager's own position; the 0.01 allows for float
    // rounding.
    EXPECT_LE((coin->position() - centre).magnitude(), 100.01f);
    startY.push_back(coin->position().y);
  }
  // Half a second is still within the 1 s hover, so each coin has only sunk by about 5 units from
  // its own start height and has not yet set off for the icon.
  StepSeconds(0.5f);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(rise->items[i]->position().y, startY[i] - 5.f, 0.5f);
  StepSeconds(2.45f);  // nearly there
  // 2.95 s of the 3 s have passed, so the coins are close to the icon but still shown and can be
  // measured.
  const engine::Vector3 icon = Counter(TopBarButtonType::SC)->icon->transform().position();
  for (const auto& coin : rise->items) EXPECT_LT((coin->position() - icon).magnitude(), 40.f);
}

TEST_F(TopBarTest, AFallShowsTheNewValueAtOnceAndDropsAMinusMarkerFromTheIcon) {
  PlayerProfile::hc = 70;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::HC, true);
  EXPECT_EQ(Label(TopBarButtonType::HC), "70");
  auto* fall = Fall(TopBarButtonType::HC);
  ASSERT_NE(fall, nullptr);
  EXPECT_TRUE(fall->item->gameObject().activeSelf());
  // The menu starts with 100 HC, so the marker reads 70 - 100 = -30.
  EXPECT_EQ(fall->text->text(), "-30");
  EXPECT_TRUE(fall->text->gameObject().activeSelf());
  const float iconY = Counter(TopBarButtonType::HC)->icon->transform().position().y;
  EXPECT_FLOAT_EQ(fall->item->position().y, iconY);
  StepSeconds(1.f);
  // The marker starts level with the icon and is about 70 units below it after 1 s. It is hidden
  // by 2.05 s, and a fall shows no coins at any of the points checked.
  EXPECT_NEAR(fall->item->position().y, iconY - 20.f - 50.f, 2.f);
  StepSeconds(1.05f);
  EXPECT_FALSE(fall->item->gameObject().activeSelf());
  EXPECT_EQ(CoinsShown(TopBarButtonType::HC), 0);
}

TEST_F(TopBarTest, WithoutAnimationOrWithoutAChangeOnlyTheTextChanges) {
  PlayerProfile::sc = 3000;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, false);
  EXPECT_EQ(Label(TopBarButtonType::SC), "3,000");
  // The refresh before has already taken over 3,000, so this one finds no difference and makes
  // neither a rise nor a fall, although it asks for animation.
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, true);
  EXPECT_EQ(Animation(TopBarButtonType::SC, Anim::add), nullptr);
  EXPECT_EQ(Animation(TopBarButtonType::SC, Anim::substract), nullptr);
}

TEST_F(TopBarTest, ARiseWaitingForAnOpenPopupStartsWithinAFifthOfASecondOfItsClose) {
  UIPopupManagerMain::Instance()->ShowPopup(PopupType::TimeRewards);
  PlayerProfile::sc = 2000;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, true);
  StepSeconds(1.f);
  EXPECT_EQ(CoinsShown(TopBarButtonType::SC), 0);
  // A fall that arrives meanwhile is dropped.
  PlayerProfile::hc = 50;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::HC, true);
  // Only the marker is lost: the label has still taken the new value while the popup is open.
  EXPECT_EQ(Fall(TopBarButtonType::HC), nullptr);
  EXPECT_EQ(Label(TopBarButtonType::HC), "50");

  UIPopupManagerMain::Instance()->HidePopup(PopupType::TimeRewards);
  int frames = 0;
  // The limit of 30 frames ends the loop if the coins never come, and the count below then fails.
  // At 60 frames a second, 0.2 s is 12 frames, plus one to see the coins.
  while (CoinsShown(TopBarButtonType::SC) == 0 && frames < 30) {
    ui.Step();
    ++frames;
  }
  EXPECT_EQ(CoinsShown(TopBarButtonType::SC), 8);
  EXPECT_LE(frames, 13);  // 0.2 s and the frame it is seen in
}

// A refresh stops a running count-up, so the label ends on the refresh's value.
TEST_F(TopBarTest, ACountUpThenAFallEndsOnTheFallsValue) {
  PlayerProfile::sc = 1250;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, true);
  StepSeconds(3.2f);  // counting up
  ASSERT_NE(Label(TopBarButtonType::SC), "1,000");
  ASSERT_NE(Label(TopBarButtonType::SC), "1,250");
  PlayerProfile::sc = 900;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, true);
  EXPECT_EQ(Label(TopBarButtonType::SC), "900");
  // 900 - 1,250 = -350: the difference is taken from the value the count-up was heading for, not
  // from the number on the label when it was stopped.
  EXPECT_EQ(Fall(TopBarButtonType::SC)->text->text(), "-350");
  // One second is longer than the whole 0.5 s count-up, so a count still running would have
  // overwritten the 900 by now.
  StepSeconds(1.f);
  EXPECT_EQ(Label(TopBarButtonType::SC), "900");
}

TEST_F(TopBarTest, TheEnergyCounterShowsItsFillAndCountdownUntilFull) {
  PlayerProfile::energyData.energy = 3;
  PlayerProfile::energyData.energyTime = 1'000'000;
  PlayerProfile::energyData.rechargeDuration = 12 * 60 * 1000;
  ProfileSession::set_backendTimestamp(1'000'000 + 100'000);  // 100 s after the last point
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::Energy, false);
  const std::string timer = "MenuCanvas/TopBar/CounterEnergy/Timer";
  // 3 of 20 points fill 0.15 of the bar. A point takes 720,000 ms, of which 100,000 have passed,
  // so 620,000 ms or 10:20 remain.
  EXPECT_EQ(Label(TopBarButtonType::Energy), "3/20");
  EXPECT_FLOAT_EQ(UITestHarness::FillOf("MenuCanvas/TopBar/CounterEnergy/Fill/Fill"), 0.15f);
  EXPECT_EQ(UITestHarness::TextOf(timer), "10:20");
  TimeScale::Pause("test");  // the countdown runs on real time
  StepSeconds(1.05f);
  EXPECT_EQ(UITestHarness::TextOf(timer), "10:19");
  EXPECT_EQ(MyProfile::energyTimer(), 620'000 - 1'050);  // 63 frames of 1/60 s

  // Past the point (the session has not caught up yet): 00:00, never negative.
  ProfileSession::set_backendTimestamp(1'000'000 + 13 * 60 * 1000);
  // 13 minutes of a 12-minute recharge have passed, which would leave -60,000 ms; the label holds
  // at zero.
  StepSeconds(0.5f);
  EXPECT_EQ(UITestHarness::TextOf(timer), "00:00");

  PlayerProfile::energyData.energy = 20;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::Energy, false);
  EXPECT_EQ(UITestHarness::TextOf(timer), "");
  EXPECT_EQ(Label(TopBarButtonType::Energy), "20/20");
  PlayerProfile::energyData.energy = 5;  // the timer stopped: nothing shows until the next refresh
  StepSeconds(1.f);
  EXPECT_EQ(UITestHarness::TextOf(timer), "");
  // Only the energy counter has a countdown.
  EXPECT_FALSE(UITestHarness::IsShown("MenuCanvas/TopBar/CounterSC/Timer"));
  PlayerProfile::loaded = false;
  // Without a loaded profile the timer ignores the energy data and returns a fixed 10,000.
  EXPECT_EQ(MyProfile::energyTimer(), 10000);
}

TEST_F(TopBarTest, TheLevelShowsTheNextLevelNumberAndItsProgress) {
  // The label is the number of the level counted from 1, and the fill is the share of the way from
  // its threshold to the next. For 120 XP, 100 is reached and 250 is not: Lv.2, with (120 - 100) /
  // (250 - 100) = 20/150. Past the last threshold the bar stays full.
  struct Case {
    std::vector<std::int64_t> table;
    std::int64_t xp;
    std::string text;
    float fill;
  };
  const Case cases[] = {
      {{0, 100, 250, 500}, 120, "Lv.2", 20.f / 150.f},
      {{0, 100, 250, 500}, 0, "Lv.1", 0.f},
      {{0, 100, 250, 500}, 900, "Lv.4", 1.f},  // the top level
      {{50, 50, 100}, 10, "Lv.1", 1.f},        // equal thresholds: no division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TitleData::levelTable = c.table;
    PlayerProfile::xp = c.xp;
    UITopBar::Instance()->OnRefreshButton(TopBarButtonType::Level, true);
    EXPECT_EQ(Label(TopBarButtonType::Level), c.text);
    EXPECT_FLOAT_EQ(UITestHarness::FillOf("MenuCanvas/TopBar/CounterLevel/Fill/Fill"), c.fill);
  }
}

TEST_F(TopBarTest, MoneyCountersOpenTheStoreAtTheirPlaceAndEnergyOpensItsPopup) {
  engine::ScrollRect* list =
      UITestHarness::Find<engine::ScrollRect>("MenuCanvas/Screens/ScreenStore/List");
  ASSERT_NE(list, nullptr);
  // The list gets rows so that it has something to scroll; the HC and SC counters are told apart
  // by the end of the list they jump to, 1 or 0.
  for (int i = 0; i < 6; ++i) {
    engine::Image* row = UIKit::Image("Row" + std::to_string(i), *list->content());
    UIKit::Place(row->rectTransform(), {0.5f, 1.f}, {0.f, 0.f}, {800.f, 500.f});
  }
  ASSERT_TRUE(ui.Click("MenuCanvas/TopBar/CounterHC"));
  EXPECT_EQ(Shown()->screenType, ScreenType::Store);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.f);
  ASSERT_TRUE(ui.Click("MenuCanvas/TopBar/CounterSC"));
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.f, 1e-4f);
  ASSERT_TRUE(ui.Click("MenuCanvas/TopBar/CounterEnergy"));
  EXPECT_TRUE(UIPopupManagerMain::Instance()->IsShowing(PopupType::BuyEnergy));
  ASSERT_TRUE(ui.Click("MenuCanvas/Popups/PopupBuyEnergy/Window/ButtonClose"));
  // The level counter has no place of its own to open: the store stays on screen, though the click
  // still sounds.
  ASSERT_TRUE(ui.Click("MenuCanvas/TopBar/CounterLevel"));
  EXPECT_EQ(Shown()->screenType, ScreenType::Store);
  EXPECT_EQ(Played(), (std::vector<std::string>{"UIButtonGeneric", "UIButtonGeneric", "UIButtonGeneric",
                                                "UIPopupClose", "UIButtonGeneric"}));
}

TEST_F(TopBarTest, AnUnlistedCounterIsAnErrorAndAHiddenBarCatchesUpWhenShown) {
  auto& list = UITopBar::Instance()->topButtonsList;
  // Relies on HC being the fourth entry of the list. The log capture is set up before the refresh
  // so that it catches the error.
  list.erase(list.begin() + 3);  // the HC counter
  engine::LogCapture log;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::HC, true);
  EXPECT_TRUE(log.Contains("could not find buttonType HC", engine::LogLevel::Error));

  UITopBar::Instance()->gameObject().SetActive(false);
  PlayerProfile::sc = 4321;
  UITopBar::Instance()->OnRefreshButton(TopBarButtonType::SC, true);  // no coins while hidden
  UITopBar::Instance()->gameObject().SetActive(true);
  // Four seconds outlast a full rise of 3.5 s, so the label is read after any animation would have
  // ended.
  StepSeconds(4.f);
  EXPECT_EQ(Label(TopBarButtonType::SC), "4,321");
}

}  // namespace
