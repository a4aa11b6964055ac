#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SideKitScene.h"
#include "game/scenes/StartScene.h"

namespace game {

namespace {
// Each builder places what the scene's editor layout holds; the scenes fill in as the game grows.
void BuildMenuScene(engine::Scene& scene) {
  BuildMenu(scene);
  PlaceGameSceneLoader(scene);
}
void BuildGame(engine::Scene& scene) { BuildGameScene(scene); }
}  // namespace

void RegisterScenes() {
  engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Start), "start", BuildStartScene);
  engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Menu), "menu", BuildMenuScene);
  engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Game), "game", BuildGame);
  engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::SideKit), "sidekit", BuildSideKitScene);
}

}  // namespace game
