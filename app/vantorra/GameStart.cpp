/*
 * Brings the game up to its first scene, points the online code at an opened backend and tells
 * when the menu can be used.
 */
#include "app/vantorra/GameStart.h"

#include <random>

#include "app/vantorra/GameBackend.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/data/PlayerProfile.h"
#include "game/online/BackendUtils.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/GameServicesMgr.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PopupTemplates.h"
#include "game/ui/popups/UINetworkWait.h"

namespace gamestart {

void StartGame(const std::string& scene) {
  engine::Random::InitState(static_cast<int>(std::random_device{}()));
  game::RegisterScenes();
  game::RegisterAssetTemplates();
  game::RegisterAudioTemplates();
  game::RegisterPopupTemplates();
  // Last, so that the scene starts with the random state seeded and everything registered.
  engine::SceneManager::LoadScene(scene);
}

void UseBackend(GameBackend& backend) {
  // Passes a pointer to the client that `backend` owns, so `backend` has to stay alive while the
  // game makes calls.
  BackendUtils::SetClient(&backend.client());
  ConnectionStatus::statusHosts = {backend.url() + "/"};
  GameServicesMgr::tokenInfoUrl = backend.url();
}

bool MenuUsable() {
  return engine::SceneManager::GetActiveScene().name() == "menu" && PlayerProfile::loaded &&
         !UINetworkWait::IsShown();
}

}  // namespace gamestart
