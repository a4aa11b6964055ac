#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/UITestHarness.h"
#include "game/foundation/EnumText.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/menu/ScreenType.h"
#include "game/ui/menu/TopBarButtonType.h"
#include "tests/app/ScreenshotTest.h"

namespace {

using engine::UITestHarness;

// The screenshot that `vantorra --headless --scene menu --size 540x960 --screenshot` took
// (ctest names it in VANTORRA_MENU_SCREENSHOT), checked against where the menu's layout puts
// its tabs and counters on a screen of that size.
class MenuScreenshot : public screenshot_test::ScreenshotTest {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;

  void SetUp() override {
    LoadShot("VANTORRA_MENU_SCREENSHOT", kWidth, kHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    game::RegisterScenes();
    game::RegisterAssetTemplates();
    game::RegisterAudioTemplates();
    engine::SceneManager::LoadScene("menu");
    ui.Step(3);
  }
};

TEST_F(MenuScreenshot, TheTabsAndTheTopBarAreDrawnWhereTheLayoutPutsThem) {
  for (ScreenType tab : {ScreenType::Store, ScreenType::Equip, ScreenType::Maps, ScreenType::Skills,
                         ScreenType::Settings}) {
    ExpectDrawn("MenuCanvas/BottomBar/Tab" + EnumText::Name(tab));
    ExpectDrawn("MenuCanvas/BottomBar/Tab" + EnumText::Name(tab) + "/Icon");
  }
  for (TopBarButtonType counter : {TopBarButtonType::Level, TopBarButtonType::Energy, TopBarButtonType::SC,
                                   TopBarButtonType::HC})
    ExpectDrawn("MenuCanvas/TopBar/Counter" + EnumText::Name(counter) + "/Icon");
  ExpectDrawn("MenuCanvas/TopBar");
  ExpectDrawn("MenuCanvas/BottomBar");
  // The maps screen fills the middle.
  ExpectDrawn("MenuCanvas/Screens/ScreenMaps/Backdrop");
  // The bars are where the layout says: the tabs' icons in the bottom fifth, the counters' at the top.
  EXPECT_LT(UITestHarness::ScreenCentre(*UITestHarness::Find("MenuCanvas/BottomBar/TabMaps/Icon")).y, kHeight * 0.12f);
  EXPECT_GT(UITestHarness::ScreenCentre(*UITestHarness::Find("MenuCanvas/TopBar/CounterSC/Icon")).y, kHeight * 0.9f);
}

}  // namespace
