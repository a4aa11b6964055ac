/*
 * Starts loading the game scene when the loader starts, then checks the operation once a frame
 * until it is done.
 */
#include "game/online/Loader.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

void Loader::Start() { StartRoutine("LoadSceneAsync", LoadSceneAsync("game")); }

engine::Routine Loader::LoadSceneAsync(std::string sceneName) {
  auto operation = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  if (!operation) co_return;
  // Activation is held back, so progress stops at 0.9 until it is allowed; dividing by 0.9 makes
  // that a full bar, and 0.45 half of one.
  operation->set_allowSceneActivation(false);
  while (true) {
    if (operation->isDone()) {
      gameObject().SetActive(false);
      co_return;
    }
    if (loaderFill) loaderFill->set_fillAmount(operation->progress() / 0.9f);
    if (operation->progress() >= 0.9f) operation->set_allowSceneActivation(true);
    co_await engine::NextFrame{};
  }
}
