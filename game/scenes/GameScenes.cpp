#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/GameSceneBuilder.h"

namespace game {

namespace {
// Each builder places what the scene's editor layout holds; the scenes fill in as the game grows.
void BuildStart(engine::Scene&) {}
void BuildMenu(engine::Scene&) {}
void BuildGame(engine::Scene& scene) { BuildGameScene(scene); }
}  // namespace

void RegisterScenes() {
  engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Start), "start", BuildStart);
  engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Menu), "menu", BuildMenu);
  engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Game), "game", BuildGame);
}

}  // namespace game
