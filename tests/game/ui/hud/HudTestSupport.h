#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/actors/AbilitiesManager.h"
#include "game/actors/Game.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/HudTemplates.h"
#include "game/scenes/PopupTemplates.h"
#include "game/scenes/RunLayout.h"
#include "game/ui/hud/UIDamageText.h"
#include "game/ui/hud/UIDamageTextPool.h"
#include "game/ui/hud/UIHUD.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "tests/game/actors/ActorFixtures.h"
#include "tests/game/ui/GameUITestSupport.h"

namespace hudtest {

// A run scene (index 2) with a session, a stand-in mech at the origin seen by a main camera, an
// enemies manager, the run canvas with the heads-up display and the run popups. The run's
// thresholds are 100, 200 and 400 xp.
class HudTest : public gameuitest::GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    RunHooks::Reset();
    PlayerProfile::ResetForTests();
    TitleData::ResetForTests();
    GameProgress::Reset();
    game::RegisterAssetTemplates();
    engine::SceneManager::RegisterScene(2, "game", [this](engine::Scene&) { Build(); });
    engine::SceneManager::LoadScene(2);
    ui.Step(2);  // the scene is built, then every part of it has started
  }
  void TearDown() override {
    RunHooks::Reset();
    PlayerProfile::ResetForTests();
    TitleData::ResetForTests();
    GameProgress::Reset();
    GameUITest::TearDown();
  }

  void Build() {
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->set_tag("MainCamera");
    eye->transform().set_position({0.f, 12.f, -12.f});
    eye->transform().LookAt({0.f, 0.f, 0.f});
    eye->AddComponent<engine::Camera>();
    enemies = engine::GameObject::Create("EnemiesManager")->AddComponent<EnemiesManager>();
    mech = engine::GameObject::Create("Mech")->AddComponent<actors_test::FakeMech>();
    mech->hitPoints = 300;
    engine::GameObject* session = engine::GameObject::Create("Game");
    session->SetActive(false);
    run = session->AddComponent<Game>();
    run->data = std::make_shared<GameData>();
    run->data->XPLevels = {100.f, 200.f, 400.f};
    run->SetPlayer(mech);
    engine::Canvas* world = UIKit::Canvas("DynamicCanvas");
    run->dynamicCanvas = &world->gameObject();
    session->SetActive(true);
    engine::RectTransform* canvas = game::BuildRunCanvas(RunLayout::Shipped());
    hud = game::BuildRunHud(*canvas, &world->transform());
    popups = game::BuildRunPopups(*canvas);
  }

  // Steps `seconds` of game time in frames of 1/60 s.
  void Run(float seconds) { ui.Step(static_cast<int>(seconds * 60.f + 0.5f)); }
  bool Open(PopupType type) const { return popups->IsShowing(type); }

  // The damage texts on screen now, by text.
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> shown;
    for (const auto& item : UIDamageTextPool::Instance()->items)
      if (item && item->gameObject().activeSelf()) shown.push_back(static_cast<UIDamageText*>(item.get())->text->text());
    return shown;
  }

  EnemiesManager* enemies = nullptr;
  actors_test::FakeMech* mech = nullptr;
  Game* run = nullptr;
  UIHUD* hud = nullptr;
  UIPopupManagerGame* popups = nullptr;
};

}  // namespace hudtest
