#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/UITestHarness.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/GameScenes.h"
#include "tests/app/ScreenshotTest.h"

namespace {

using engine::UITestHarness;

// The window's first frames (`vantorra --size 270x480 --screenshot` under a virtual display; ctest
// names the picture in VANTORRA_SPLASH_SCREENSHOT): the splash with its title and progress bar.
class SplashScreenshot : public screenshot_test::ScreenshotTest {
 protected:
  void SetUp() override {
    LoadShot("VANTORRA_SPLASH_SCREENSHOT", 270, 480);
    if (IsSkipped() || HasFatalFailure()) return;
    game::RegisterScenes();
    game::RegisterAssetTemplates();
    engine::SceneManager::LoadScene("start");
    ui.Step(1);
  }
};

TEST_F(SplashScreenshot, TheTitleAndTheProgressBarAreDrawnOverTheBackdrop) {
  ExpectDrawn("Splash/Backdrop");
  ExpectText("Splash/Title");
  // Along its middle the bar is its fill from the left end, then its frame to the right end.
  const engine::GameObject* bar = UITestHarness::Find("Splash/Progress");
  const engine::GameObject* fill = UITestHarness::Find("Splash/Progress/Fill");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(fill, nullptr);
  const auto c = bar->GetComponent<engine::RectTransform>()->GetWorldCorners();
  const float y = (c[0].y + c[2].y) / 2.f;
  bool frameReached = false;
  for (float x = c[0].x + 2.f; x < c[2].x - 2.f; x += 1.f) {
    const engine::Color got = At({x, y});
    const bool isFill = Near(got, Drawn(*fill));
    ASSERT_TRUE(isFill || Near(got, Drawn(*bar))) << "at " << x << ": neither the fill nor the frame";
    ASSERT_FALSE(isFill && frameReached) << "at " << x << ": the fill goes on right of the frame";
    frameReached = frameReached || !isFill;
  }
  // The bar sits in the lower part of the screen, the title in the upper.
  EXPECT_LT(UITestHarness::ScreenCentre(*bar).y, 480 * 0.3f);
  EXPECT_GT(UITestHarness::ScreenCentre(*UITestHarness::Find("Splash/Title")).y, 480 * 0.5f);
}

}  // namespace
