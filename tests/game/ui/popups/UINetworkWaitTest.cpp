/*
 * Checks where the network wait overlay comes from, how long it lives and that it blocks input
 * while shown. The tests load a small menu scene with one button and then ask
 * UINetworkWait::Instance for the overlay, which is either found in the scene or made from a
 * registered resource template. Toggle switches it on and off, and the button's click count shows
 * whether input got through. A template has to be registered before the Instance call that relies
 * on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/scenes/PopupTemplates.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/popups/UINetworkWait.h"
#include "tests/game/ui/GameUITestSupport.h"

namespace {

using engine::UITestHarness;

class UINetworkWaitTest : public gameuitest::GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    engine::SceneManager::RegisterScene(1, "menu", [this](engine::Scene&) {
      engine::Canvas* canvas = UIKit::Canvas("MenuCanvas");
      engine::Button* button = UIKit::Button("Play", canvas->transform(), "PLAY");
      UIKit::Place(button->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 150.f});
      // The count lives in the fixture and not in the scene, so loading the scene again does not
      // reset it.
      button->onClick().AddListener([this] { ++clicks; });
    });
  }
  int clicks = 0;
};

TEST_F(UINetworkWaitTest, TheOverlayIsMadeOnceFromItsResourceAndSurvivesSceneLoads) {
  game::RegisterPopupTemplates();
  engine::SceneManager::LoadScene(1);
  ui.Step();
  UINetworkWait* wait = UINetworkWait::Instance();
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(UINetworkWait::IsShown());
  EXPECT_EQ(UINetworkWait::Instance(), wait);

  engine::SceneManager::LoadScene(1);
  ui.Step();
  EXPECT_EQ(UINetworkWait::Instance(), wait);
  // The overlay is not shown at this point, so the search has to include inactive objects to count
  // it.
  EXPECT_EQ(engine::FindObjectsOfType<UINetworkWait>(true).size(), 1u);

  // No nesting: the last call wins.
  wait->Toggle(true);
  wait->Toggle(true);
  EXPECT_TRUE(UINetworkWait::IsShown());
  wait->Toggle(false);
  EXPECT_FALSE(UINetworkWait::IsShown());
}

TEST_F(UINetworkWaitTest, TheOverlaySwallowsAClickOnTheButtonBeneath) {
  game::RegisterPopupTemplates();
  engine::SceneManager::LoadScene(1);
  ui.Step();
  UINetworkWait::Instance()->Toggle(true);
  ui.Step();
  ui.Click("MenuCanvas/Play");
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Played().empty());
  // The same click works once the overlay is off, which proves that the overlay stopped the first
  // one and not a wrong path or a dead button.
  UINetworkWait::Instance()->Toggle(false);
  ui.Click("MenuCanvas/Play");
  EXPECT_EQ(clicks, 1);
}

TEST_F(UINetworkWaitTest, AnOverlayPlacedInALoadedSceneIsTakenInsteadOfTheResource) {
  engine::SceneManager::LoadScene(1);
  engine::Canvas* placed = UIKit::Canvas("PlacedBlocker", 900);
  placed->gameObject().AddComponent<UINetworkWait>();
  // An inactive overlay must be found too, since a hidden one is the normal state between waits.
  placed->gameObject().SetActive(false);
  engine::LogCapture log;
  EXPECT_EQ(UINetworkWait::Instance(), placed->gameObject().GetComponent<UINetworkWait>());
  // A log that does not name the resource is the sign that Instance did not fall back to loading
  // it.
  EXPECT_FALSE(log.Contains("Canvas_Blocker"));
}

TEST_F(UINetworkWaitTest, AResourceWithoutAnOverlayGivesNoneAndTheLogSaysSo) {
  // This takes the place of the real template under the same resource name, with an object that
  // lacks the UINetworkWait component.
  engine::Resources::RegisterTemplate(UINetworkWait::kResource, [] { return engine::GameObject::Create("Empty"); });
  engine::SceneManager::LoadScene(1);
  engine::LogCapture log;
  EXPECT_EQ(UINetworkWait::Instance(), nullptr);
  EXPECT_FALSE(UINetworkWait::IsShown());
  EXPECT_TRUE(log.Contains("'Canvas_Blocker' holds no overlay", engine::LogLevel::Error));
  EXPECT_EQ(UITestHarness::Find("Empty(Clone)"), nullptr);  // nothing left behind
  // Registering the real template again is enough to recover, so a failed attempt must not be
  // remembered as the final answer.
  game::RegisterPopupTemplates();
  EXPECT_NE(UINetworkWait::Instance(), nullptr);
}

}  // namespace
