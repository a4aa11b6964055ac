#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/Screenshot.h"
#include "game/actors/Game.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/TimeScale.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PopupTemplates.h"
#include "game/stage/StageManager.h"
#include "tests/app/ScreenshotTest.h"
#include "tests/game/data/PlayerProfileTestSupport.h"

namespace {

using engine::UITestHarness;

// A signed-in player's run to its end, drawn offscreen as the game draws it: the run started as
// Play starts it, three stages passed with some coins, then the match over with the results. The
// picture goes to VANTORRA_RESULTS_SCREENSHOT and is checked against the results' layout.
class ResultsScreenshot : public screenshot_test::ScreenshotTest {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;
  static constexpr const char* kPopup = "RunCanvas/Popups/PopupReachedStage";

  void SetUp() override {
    const char* path = std::getenv("VANTORRA_RESULTS_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "runs under ctest, which names the picture";
    out_ = path;
    engine::Engine::Reset();
    TimeScale::Reset();
    engine::Screen::SetResolution(kWidth, kHeight);
    std::string error;
    context_ = engine::OffscreenContext::Create(kWidth, kHeight, error);
    if (context_) backend_ = engine::GlRenderBackend::Create(*context_, error);
    if (!backend_) GTEST_SKIP() << "no offscreen drawing here: " << error;
    engine::Graphics::SetBackend(backend_.get());
    engine::PlayerPrefs::ResetForTests(prefs_.path());
    engine::PlayerPrefs::SetInt("tutorial", 1);
    PlayerProfile::ResetForTests();
    GameProgress::Reset();
    PlayerProfile::loaded = true;
    PlayerProfile::xp = 110;
    TitleData::levelTable = {0, 100, 200, 300, 400};
    TitleData::progressRewards.level = {0, 10, 20, 30, 40};
    Ferrovane::Json::GameSecurity security;
    security.key = "run-key";
    security.randomSeed = 9;
    security.revives = 1;
    PlayerProfile::gameSecurity.emplace(security);
    game::RegisterScenes();
    game::RegisterAssetTemplates();
    game::RegisterAudioTemplates();
    game::RegisterPopupTemplates();
    engine::SceneManager::LoadScene("game");
    Frames(2);
  }
  void TearDown() override {
    engine::Graphics::SetBackend(nullptr);
    ScreenshotTest::TearDown();
    backend_.reset();
    context_.reset();
    PlayerProfile::ResetForTests();
    TitleData::ResetForTests();
    GameProgress::Reset();
    engine::PlayerPrefs::ResetForTests();
    TimeScale::Reset();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine::MainThreadQueue::JoinWorkers();
      ui.Step(1);
    }
  }
  // Draws the next frame, writes it out and reads the file back into `shot`.
  void TakeShot() {
    backend_->RequestCapture();
    Frames(1);
    ASSERT_NE(backend_->lastCapture(), nullptr);
    ASSERT_TRUE(engine::Screenshot::SavePng(*backend_->lastCapture(), out_)) << out_;
    LoadPicture(out_, kWidth, kHeight);
  }

  std::string out_;
  profile_test::TempFolder prefs_;
  std::unique_ptr<engine::OffscreenContext> context_;
  std::unique_ptr<engine::GlRenderBackend> backend_;
};

TEST_F(ResultsScreenshot, TheResultsShowTheStageTheLootAndTheLevelBarOverTheRun) {
  StageManager& flow = *StageManager::Instance();
  flow.OnStartGame(false);
  Frames(30);
  for (int i = 0; i < 3; ++i) flow.OnNextStage(false);
  Game::Instance()->set_xp(60.f);  // no new level: the level-up card stays away
  GameProgress::stage = 3;
  Frames(30);
  Game::Instance()->ShowMatchOver();
  Frames(120);  // the level bar's sweep, on real time
  TakeShot();
  if (IsSkipped() || HasFatalFailure()) return;

  const std::string window = std::string(kPopup) + "/Window";
  ExpectDrawn(window);
  ExpectDrawn(window + "/ButtonClose");
  for (const char* label : {"Title", "Stage", "NewBest", "BeatPlayers", "PlayerLevel"}) ExpectText(window + "/" + label);
  EXPECT_EQ(UITestHarness::TextOf(window + "/Stage"), "3");
  ExpectText(std::string(kPopup) + "/TapToClose/Hint");
  // The run's coins: the SC item with its amount; no blueprint was found, so no other item.
  ExpectDrawn(window + "/Loot/LootSC");
  ExpectDrawn(window + "/Loot/LootSC/Icon");
  ExpectText(window + "/Loot/LootSC/Amount");
  EXPECT_EQ(UITestHarness::TextOf(window + "/Loot/LootSC/Amount"), "x12");
  EXPECT_FALSE(UITestHarness::Find(window + "/Loot/LootweaponBP")->activeSelf());
  // The level bar swept from 110 to 170 experience: filled from the left, its frame at the right end.
  const engine::GameObject* bar = UITestHarness::Find(window + "/PlayerLevelBar");
  ASSERT_NE(bar, nullptr);
  const auto ends = Corners(*bar);
  EXPECT_TRUE(Near(At(ends[0]), Drawn(*UITestHarness::Find(window + "/PlayerLevelBar/Fill")))) << "the fill's left end";
  EXPECT_TRUE(Near(At(ends[1]), Drawn(*bar))) << "the frame's right end";
}

}  // namespace
