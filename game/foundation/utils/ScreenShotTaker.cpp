/*
 * Settles in Awake which copy lives: the first registers itself, and a later one destroys its
 * whole object.
 */
#include "game/foundation/utils/ScreenShotTaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace Ferrovane::Utils {

void ScreenShotTaker::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Ferrovane::Utils
