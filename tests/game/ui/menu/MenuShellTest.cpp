/*
 * Loads the whole menu scene and drives it by clicks on object paths and by the back key, then
 * compares the visible objects with the state behind them. The profile, the preferences, the
 * quality level and the menu's managers are static, so a test can change or read them directly.
 * Values that the scene takes up while starting are set before LoadMenu(); a later change is
 * followed by the matching update call or alert before the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/PlayerProfile.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/MixLevels.h"
#include "game/online/NotificationMgr.h"
#include "game/ui/menu/UIScreenSettings.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using engine::UITestHarness;
using engine::Vector3;

class MenuShellTest : public gameuitest::MenuTest {
 protected:
  static UIBottomBarButton* Tab(ScreenType type) { return UIBottomBar::Instance()->GetButton(type); }
  static bool BarShown() { return UIBottomBar::Instance()->gameObject().activeSelf(); }
};

TEST_F(MenuShellTest, TheMenuStartsOnTheMapsWithItsTabRaisedAndTheOthersAtRest) {
  LoadMenu();
  // Shown() gives null when no screen is active and also when two are, so this check catches a
  // second screen left on as well.
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->screenType, ScreenType::Maps);
  EXPECT_TRUE(BarShown());
  for (ScreenType type : {ScreenType::Store, ScreenType::Equip, ScreenType::Maps, ScreenType::Skills,
                          ScreenType::Settings}) {
    SCOPED_TRACE(EnumText::Name(type));
    UIBottomBarButton* tab = Tab(type);
    ASSERT_NE(tab, nullptr);
    // Only the tab of the open screen is raised: its icon sits 20 above origPos at scale 1.35 in
    // white, with both side lines and its label on. The other four must match origPos, scale 1 and
    // origCol.
    const bool selected = type == ScreenType::Maps;
    engine::Transform& icon = tab->btnIcon->transform();
    EXPECT_EQ(icon.localPosition(), tab->origPos + Vector3(0.f, selected ? 20.f : 0.f, 0.f));
    EXPECT_FLOAT_EQ(icon.localScale().x, selected ? 1.35f : 1.f);
    EXPECT_EQ(tab->btnIcon->color(), selected ? engine::Color::white() : tab->origCol);
    EXPECT_EQ(tab->lineL->enabled(), selected);
    EXPECT_EQ(tab->lineR->enabled(), selected);
    EXPECT_EQ(tab->btnText->enabled(), selected);
  }
  EXPECT_EQ(Tab(ScreenType::Fuse), nullptr);
  EXPECT_EQ(Tab(ScreenType::StageRewards), nullptr);
}

TEST_F(MenuShellTest, ScreensWithoutATabHideTheBarAndTheMapsBringItBackRaised) {
  LoadMenu();
  UIScreenManager::Instance()->ShowScreen(ScreenType::Fuse);
  EXPECT_EQ(Shown()->screenType, ScreenType::Fuse);
  EXPECT_FALSE(BarShown());
  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  EXPECT_TRUE(BarShown());
  // The load already raised Maps once, so this second selection shows that the raise is taken from
  // origPos: the icon ends 20 above it, not 40.
  EXPECT_EQ(Tab(ScreenType::Maps)->btnIcon->transform().localPosition(), Tab(ScreenType::Maps)->origPos + Vector3(0, 20, 0));
  EXPECT_FLOAT_EQ(Tab(ScreenType::Maps)->btnIcon->transform().localScale().y, 1.35f);

  engine::LogCapture log;
  UIScreenManager::Instance()->ShowScreen(ScreenType::None);
  EXPECT_TRUE(log.Contains("could not find screenType None"));
  for (const auto& screen : UIScreenManager::Instance()->screensList) EXPECT_FALSE(screen->gameObject().activeSelf());
  EXPECT_TRUE(BarShown());  // the bar is left as it was
  EXPECT_EQ(UIScreenManager::Instance()->GetScreen<UIScreenSettings>(ScreenType::Settings)->screenType,
            ScreenType::Settings);
  EXPECT_EQ(UIScreenManager::Instance()->GetScreen<UIScreen>(ScreenType::None), nullptr);
}

TEST_F(MenuShellTest, TabsSwitchScreensWithTheirClickSound) {
  LoadMenu();
  for (ScreenType type : {ScreenType::Store, ScreenType::Skills, ScreenType::Settings, ScreenType::Equip}) {
    SCOPED_TRACE(EnumText::Name(type));
    ASSERT_TRUE(ui.Click("MenuCanvas/BottomBar/Tab" + EnumText::Name(type)));
    EXPECT_EQ(Shown()->screenType, type);
    EXPECT_EQ(Played().back(), "UIButtonGeneric");
  }
  EXPECT_EQ(Played().size(), 4u);
}

TEST_F(MenuShellTest, TheLockedEquipTabIgnoresClicksUntilTheFirstItemArrives) {
  // SetUp gives the player one item, which would leave the Equip tab unlocked, so the list is
  // emptied before the bar starts.
  PlayerProfile::items.clear();
  LoadMenu();
  UIBottomBarButton* equip = Tab(ScreenType::Equip);
  EXPECT_TRUE(equip->locked->activeSelf());
  EXPECT_FALSE(Tab(ScreenType::Store)->locked->activeSelf());
  ui.Click("MenuCanvas/BottomBar/TabEquip");
  EXPECT_EQ(Shown()->screenType, ScreenType::Maps);
  EXPECT_TRUE(Played().empty());

  PlayerProfile::items.resize(1);
  equip->UpdateLockedStatus();
  EXPECT_FALSE(equip->locked->activeSelf());
  ui.Click("MenuCanvas/BottomBar/TabEquip");
  EXPECT_EQ(Shown()->screenType, ScreenType::Equip);

  // Before the profile loads nothing is locked.
  PlayerProfile::items.clear();
  // The list is empty again, which would lock the tab if loaded were still true, so this separates
  // a player without items from a profile not known yet.
  PlayerProfile::loaded = false;
  equip->UpdateLockedStatus();
  EXPECT_FALSE(equip->locked->activeSelf());
}

TEST_F(MenuShellTest, EachSettingsSwitchStoresItsValueAndShowsTheRealState) {
  LoadMenu();
  ui.Click("MenuCanvas/BottomBar/TabSettings");
  ASSERT_EQ(Shown()->screenType, ScreenType::Settings);
  struct Case {
    SettingType type;
    const char* name;
    // Reads the stored setting rather than the button, so a switch that only redraws itself would
    // fail.
    std::function<bool()> on;  // the real state
  };
  // The senses differ: both muted keys hold 0 when the switch is on, the notification key holds 1,
  // and HD counts as on at quality level 2.
  const Case cases[] = {
      {SettingType::Music, "MUSIC", [] { return engine::PlayerPrefs::GetInt("musicMuted") == 0; }},
      {SettingType::Sfx, "SFX", [] { return engine::PlayerPrefs::GetInt("sfxMuted") == 0; }},
      {SettingType::HD, "HD", [] { return engine::QualitySettings::GetQualityLevel() == 2; }},
      {SettingType::Notifications, "NOTIFICATIONS", [] { return engine::PlayerPrefs::GetInt("HasNotificationPermission") == 1; }},
  };
  engine::PlayerPrefs::SetInt("HasNotificationPermission", 1);
  auto* settings = UIScreenManager::Instance()->GetScreen<UIScreenSettings>(ScreenType::Settings);
  // The permission was written after the screen opened, so the buttons read their state again
  // before the first check.
  for (const auto& button : settings->buttons) button->UpdateSettingButton();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "MenuCanvas/Screens/ScreenSettings/Setting" + EnumText::Name(c.type);
    UISettingsButton* button = UITestHarness::Find<UISettingsButton>(path);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(UITestHarness::TextOf(path + "/Name"), c.name);
    EXPECT_TRUE(button->bValue);
    EXPECT_TRUE(c.on());
    // The first click turns the setting off and the second turns it back on, so the checks after
    // the loop expect the values for on.
    ui.Click(path);
    EXPECT_FALSE(c.on());
    EXPECT_FALSE(button->bValue);
    EXPECT_FALSE(UITestHarness::IsShown(path + "/On"));
    EXPECT_TRUE(UITestHarness::IsShown(path + "/Off"));
    ui.Click(path);
    EXPECT_TRUE(c.on());
    EXPECT_TRUE(UITestHarness::IsShown(path + "/On"));
  }
  // What was stored reached the disk.
  engine::PlayerPrefs::ResetForTests(dir / "prefs");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("musicMuted"), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HasNotificationPermission"), 1);
  EXPECT_EQ(Played().size(), 1u + 8u);  // the tab, then each switch
}

TEST_F(MenuShellTest, HDFromOnDropsToLevelOneAndShowsOffWhateverTheLevelWas) {
  LoadMenu();
  ui.Click("MenuCanvas/BottomBar/TabSettings");
  const std::string hd = "MenuCanvas/Screens/ScreenSettings/SettingHD";
  ui.Click(hd);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  // The level is changed without going through the button. Only level 2 shows as on, so 0 must
  // read as off just like 1.
  engine::QualitySettings::SetQualityLevel(0);
  UITestHarness::Find<UISettingsButton>(hd)->UpdateSettingButton();
  EXPECT_TRUE(UITestHarness::IsShown(hd + "/Off"));
  // From level 0 the click goes straight to 2, not one step up to 1.
  ui.Click(hd);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
}

TEST_F(MenuShellTest, TheSettingsScreenShowsThePlayerAndTheVersion) {
  PlayerProfile::id = "A1B2C3";
  LoadMenu();
  UIScreenManager::Instance()->ShowScreen(ScreenType::Settings);
  EXPECT_EQ(UITestHarness::TextOf("MenuCanvas/Screens/ScreenSettings/UserId"), "User ID: A1B2C3");
  EXPECT_EQ(UITestHarness::TextOf("MenuCanvas/Screens/ScreenSettings/Version"), "VERSION: v1.0.0");
}

TEST_F(MenuShellTest, APopupShownOverARunPutsTheMenuAwayAgainWhenItCloses) {
  // Without this hook UIMainMenu::Instance() stays null, so it has to be in place before
  // LoadMenu(). TearDown clears it again.
  UIMainMenu::profileSessionExists = [] { return true; };
  engine::PlayerPrefs::SetInt("tutorial", 1);  // the game scene behind stays in the menu state
  PlayerProfile::loaded = true;
  LoadMenu();
  UIMainMenu* menu = UIMainMenu::Instance();
  ASSERT_NE(menu, nullptr);
  menu->gameObject().SetActive(false);  // the run hides the menu
  // Brings the hidden menu back to carry the popup, with the top bar off so that it does not
  // appear over the run. Closing the popup must undo both changes.
  menu->ShowPopupOnly(PopupType::InsufficientHC);
  EXPECT_TRUE(menu->gameObject().activeSelf());
  EXPECT_FALSE(UITopBar::Instance()->gameObject().activeSelf());
  EXPECT_TRUE(UIPopupManagerMain::Instance()->IsShowing(PopupType::InsufficientHC));
  ASSERT_TRUE(ui.Click("MenuCanvas/Popups/PopupInsufficientHC/Window/ButtonClose"));
  EXPECT_FALSE(menu->gameObject().activeSelf());
  EXPECT_TRUE(UITopBar::Instance()->gameObject().activeSelf());

  // Left pending by hiding all, the callback does not switch the menu off at a later close.
  menu->ShowPopupOnly(PopupType::InsufficientHC);
  UIPopupManagerMain::Instance()->HideAllPopups();
  // HideAllPopups() does not run the close callback, so the top bar that ShowPopupOnly() hid is
  // switched on by hand.
  UITopBar::Instance()->gameObject().SetActive(true);
  UIPopupManagerMain::Instance()->ShowPopup(PopupType::InsufficientHC);
  UIPopupManagerMain::Instance()->HidePopup(PopupType::InsufficientHC);
  EXPECT_TRUE(menu->gameObject().activeSelf());
}

TEST_F(MenuShellTest, TheMenuRootTakesItsPlaceOnlyWithTheProfileSessionAndScalesTallScreensByWidth) {
  LoadMenu();
  EXPECT_EQ(UIMainMenu::Instance(), nullptr);  // opened without the start scene
  struct Case {
    int width, height;
    float match;
  };
  UIMainMenu::profileSessionExists = [] { return true; };
  // The height-to-width ratios are about 1.78, 2.17 and 1.6. Only the middle screen is taller in
  // shape than the 1080 x 1920 reference, so it alone scales by width (match 0); the others scale
  // by height (match 1).
  for (const Case& c : {Case{1080, 1920, 1.f}, Case{1080, 2340, 0.f}, Case{1200, 1920, 1.f}}) {
    SCOPED_TRACE(c.height);
    engine::Screen::SetResolution(c.width, c.height);
    LoadMenu();
    ASSERT_NE(UIMainMenu::Instance(), nullptr);
    EXPECT_FLOAT_EQ(UIMainMenu::Instance()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(), c.match);
  }
}

TEST_F(MenuShellTest, TabBadgesFollowTheAlertsOfTheirScreens) {
  LoadMenu();
  const std::string maps = "MenuCanvas/BottomBar/TabMaps/Badge/Alert";
  EXPECT_FALSE(UITestHarness::IsShown(maps));
  PlayerProfile::chapterRewards.resize(1);
  // The badge takes its state from the profile, not from the alert, so the same call shows it with
  // one chapter reward and hides it once the list is empty.
  AlertManager::Instance()->Publish(AlertType::hasChapterReward);
  EXPECT_TRUE(UITestHarness::IsShown(maps));
  EXPECT_FALSE(UITestHarness::IsShown("MenuCanvas/BottomBar/TabSkills/Badge/Alert"));
  EXPECT_EQ(UITestHarness::Find("MenuCanvas/BottomBar/TabSettings/Badge"), nullptr);
  PlayerProfile::chapterRewards.clear();
  AlertManager::Instance()->Publish(AlertType::hasChapterReward);
  EXPECT_FALSE(UITestHarness::IsShown(maps));
}

TEST_F(MenuShellTest, EscapeClosesTheTopmostMenuPopupOnly) {
  LoadMenu();
  UIPopupManagerMain* popups = UIPopupManagerMain::Instance();
  // Shown first, so the crate popup lies under the energy popup and must outlive the first press.
  popups->ShowPopup(PopupType::CrateReward);
  popups->ShowPopup(PopupType::BuyEnergy);
  ui.PressBackKey();
  EXPECT_FALSE(popups->IsShowing(PopupType::BuyEnergy));
  EXPECT_TRUE(popups->IsShowing(PopupType::CrateReward));
  ui.PressBackKey();
  EXPECT_FALSE(popups->IsShowing());
  EXPECT_EQ(Shown()->screenType, ScreenType::Maps);
}

}  // namespace
