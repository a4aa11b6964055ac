#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestHarness.h"
#include "game/foundation/EnumText.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/menu/ScreenType.h"
#include "game/ui/menu/TopBarButtonType.h"

namespace {

using engine::Color;
using engine::UITestHarness;
using engine::Vector2;

// The screenshot that `vantorra --headless --scene menu --size 540x960 --screenshot` took
// (ctest names it in VANTORRA_MENU_SCREENSHOT), checked against where the menu's layout puts
// its tabs and counters on a screen of that size.
class MenuScreenshot : public testing::Test {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;

  void SetUp() override {
    const char* path = std::getenv("VANTORRA_MENU_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "runs under ctest after the screenshot is taken";
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(shot.LoadImage(bytes)) << path;
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);

    engine::Engine::Reset();
    engine::Screen::SetResolution(kWidth, kHeight);
    game::RegisterScenes();
    game::RegisterAssetTemplates();
    game::RegisterAudioTemplates();
    engine::SceneManager::LoadScene("menu");
    ui.Step(3);
  }
  void TearDown() override { engine::Engine::Reset(); }

  // Points near the top-left and bottom-right corners of the image's rectangle, clear of its glyph.
  static std::vector<Vector2> Corners(const engine::GameObject& image) {
    const auto c = image.GetComponent<engine::RectTransform>()->GetWorldCorners();
    const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
    return {{c[0].x + w * 0.12f, c[2].y - h * 0.12f}, {c[2].x - w * 0.12f, c[0].y + h * 0.12f}};
  }
  // The colour the image's stand-in sprite draws with its tint.
  static Color Drawn(const engine::GameObject& image) {
    const auto* graphic = image.GetComponent<engine::Image>();
    const Color sprite =
        graphic->sprite() ? graphic->sprite()->texture()->GetPixel(2, SpriteLibrary::kSize - 3) : Color::white();
    const Color tint = graphic->color();
    return {sprite.r * tint.r, sprite.g * tint.g, sprite.b * tint.b, 1.f};
  }
  void ExpectDrawn(const std::string& path) {
    SCOPED_TRACE(path);
    const engine::GameObject* image = UITestHarness::Find(path);
    ASSERT_NE(image, nullptr);
    const Color want = Drawn(*image);
    for (const Vector2 at : Corners(*image)) {
      const Color got = shot.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
      EXPECT_NEAR(got.r, want.r, 0.05f) << at.x << "," << at.y;
      EXPECT_NEAR(got.g, want.g, 0.05f) << at.x << "," << at.y;
      EXPECT_NEAR(got.b, want.b, 0.05f) << at.x << "," << at.y;
    }
  }

  engine::Texture2D shot{1, 1};
  engine::UITestHarness ui;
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
