/*
 * Polls the static loaded flags on each Update, moving to the next scene and stepping the bar
 * independently. The scene request doesn't wait for the bar to fill, and a forced social login
 * holds it back.
 */
#include "game/online/SplashLoader.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/MyProfile.h"

namespace {

// Counts the first condition that holds and is not counted yet.
bool CountOne(std::initializer_list<std::pair<bool&, bool>> conditions) {
  for (auto& [counted, holds] : conditions) {
    if (holds && !counted) {
      // The pair holds a reference, so this sets the caller's own member.
      counted = true;
      return true;
    }
  }
  return false;
}

}  // namespace

void SplashLoader::Update() {
  if (TitleData::loaded && PlayerProfile::loaded && Catalog::loaded && !MyProfile::forcingSocialLogin) {
    engine::SceneManager::LoadScene(nextScene);
  }
  // Without a bar nothing is counted, but the scene check above has already run.
  if (!progress) return;
  if (CountOne({{profile, PlayerProfile::loaded},
                {title, TitleData::loaded},
                {catalog, Catalog::loaded},
                {connected, ConnectionStatus::connected}})) {
    progressValue += 0.25f;
  }
  progress->set_fillAmount(progressValue);
}
