#pragma once

#include "engine/core/SceneManager.h"
#include "engine/render/QualitySettings.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/menu/UIBottomBar.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "tests/game/ui/GameUITestSupport.h"

namespace gameuitest {

// The menu scene as the game builds it, on the reference screen (1080 x 1920, canvas scale 1),
// for a loaded player with a few items of money.
class MenuTest : public GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    PlayerProfile::ResetForTests();
    ProfileSession::Reset();
    TitleData::levelTable = {0, 100, 250, 500};
    game::RegisterScenes();
    game::RegisterAssetTemplates();
    game::RegisterAudioTemplates();
    PlayerProfile::loaded = true;
    PlayerProfile::sc = 1000;
    PlayerProfile::hc = 100;
    PlayerProfile::energyData.energy = 20;
    PlayerProfile::energyData.maxEnergy = 20;
    PlayerProfile::items.resize(1);
  }
  void TearDown() override {
    UIMainMenu::profileSessionExists = nullptr;
    PlayerProfile::ResetForTests();
    ProfileSession::Reset();
    TitleData::levelTable = {0, 1, 2, 3, 4};
    GameUITest::TearDown();
  }

  void LoadMenu() {
    engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Menu));
    ui.Step(2);  // the load, then the screens' start
  }
  // Steps whole frames of 1/60 s covering `seconds`.
  void StepSeconds(float seconds) { ui.Step(static_cast<int>(seconds * 60.f + 0.5f)); }

  static UIScreen* Shown() {
    UIScreen* shown = nullptr;
    for (const auto& screen : UIScreenManager::Instance()->screensList)
      if (screen->gameObject().activeSelf()) shown = shown ? nullptr : screen.get();
    return shown;
  }
};

}  // namespace gameuitest
