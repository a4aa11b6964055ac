/*
 * Steps the engine by hand at 0.02 s a frame and checks how the start-up screens react to static
 * flags that the tests flip between frames. Two tests load a small splash scene whose builder
 * hands its bar and SplashLoader back to the fixture, then watch the fill and the active scene.
 * The third builds a Loader directly and follows the additive load of the game scene until the
 * loader switches itself off. Flag changes have to come before the step that should see them.
 */
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/Loader.h"
#include "game/online/MyProfile.h"
#include "game/online/SplashLoader.h"
#include "game/scenes/GameScenes.h"

namespace {

// The splash and the loader on their own, with the start-up flags set by hand.
class SplashLoaderTest : public testing::Test {
 protected:
  // The flags are statics and outlive a test, so they are cleared here as well as in TearDown.
  // forcingSocialLogin is put back here alone, which covers a test that stopped while it was true.
  void SetUp() override {
    engine::Engine::Reset();
    Flags(false, false, false, false);
    MyProfile::forcingSocialLogin = false;
    // The builder runs when scene 10 loads, not here, so bar and splash stay null until a test
    // loads that scene.
    engine::SceneManager::RegisterScene(10, "splash-test", [this](engine::Scene&) {
      auto* go = engine::RectTransform::Create("Splash");
      bar = go->gameObject().AddComponent<engine::Image>();
      splash = go->gameObject().AddComponent<SplashLoader>();
      splash->nextScene = 11;
      splash->progress = bar;
    });
    engine::SceneManager::RegisterScene(11, "next-test", [](engine::Scene&) {});
    game::RegisterScenes();  // the game's own "game" scene for the loader
  }
  void TearDown() override {
    Flags(false, false, false, false);
    engine::Engine::Reset();
  }
  // Sets all four flags together: whatever a call does not pass as true is cleared, even if an
  // earlier call had set it.
  static void Flags(bool profile, bool title, bool catalog, bool connected) {
    PlayerProfile::loaded = profile;
    TitleData::loaded = title;
    Catalog::loaded = catalog;
    ConnectionStatus::connected = connected;
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

  engine::Image* bar = nullptr;
  SplashLoader* splash = nullptr;
};

// Each of the four conditions is worth a quarter of the bar: connection 0.25, profile 0.5, title
// 0.75. The catalog flag is never set here, so the splash scene must still be active at the end.
TEST_F(SplashLoaderTest, TheBarCountsOneConditionAFrameInItsOrder) {
  engine::SceneManager::LoadScene(10);
  engine::Engine::Step(0.02f);
  Flags(false, false, false, true);
  engine::Engine::Step(0.02f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
  EXPECT_TRUE(splash->connected);
  Flags(true, true, false, true);
  engine::Engine::Step(0.02f);
  EXPECT_TRUE(splash->profile);
  EXPECT_FALSE(splash->title) << "one condition a frame, the profile first";
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
  engine::Engine::Step(0.02f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
  Flags(false, false, false, false);  // counted conditions stay counted
  engine::Engine::Step(0.02f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
  EXPECT_EQ(Active(), "splash-test");
}

TEST_F(SplashLoaderTest, TheNextSceneComesWithTheThreeLoadsUnlessASwitchIsUnderWay) {
  engine::SceneManager::LoadScene(10);
  engine::Engine::Step(0.02f);
  // The connection stays false on purpose: at most three quarters can be counted, yet the scene
  // must still change.
  Flags(true, true, true, false);
  MyProfile::forcingSocialLogin = true;
  // Five frames are more than the three loads need at one a frame, so what still holds the splash
  // is the switch. Once it is cleared, a single frame is enough.
  for (int i = 0; i < 5; ++i) engine::Engine::Step(0.02f);
  EXPECT_EQ(Active(), "splash-test");
  MyProfile::forcingSocialLogin = false;
  engine::Engine::Step(0.02f);
  EXPECT_EQ(Active(), "next-test") << "the bar need not be full";
}

TEST_F(SplashLoaderTest, TheLoaderShowsProgressOverTheGateAndLetsTheSceneIn) {
  // A signed-in player past the tutorial: the game scene waits behind the menu.
  Flags(true, false, false, false);
  engine::PlayerPrefs::SetInt("tutorial", 1);
  auto* go = engine::RectTransform::Create("Loader");
  auto* fill = go->gameObject().AddComponent<engine::Image>();
  auto* loader = go->gameObject().AddComponent<Loader>();
  loader->loaderFill = fill;
  engine::Engine::Step(0.02f);  // starts: the load waits at 0.9 with activation held back
  // The fill reads full while the load is still held at 0.9, so a full bar does not mean that the
  // scene is in.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
  // Gives activation up to four frames and stops early once the loader has deactivated its own
  // object.
  for (int i = 0; i < 4 && go->gameObject().activeSelf(); ++i) engine::Engine::Step(0.02f);
  auto* game = engine::SceneManager::GetSceneByName("game");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->isLoaded());
  EXPECT_FALSE(go->gameObject().activeSelf());
  EXPECT_NE(Active(), "game") << "an additive load keeps the active scene";
  engine::PlayerPrefs::DeleteKey("tutorial");
}

}  // namespace
