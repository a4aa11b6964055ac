#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

// Loads the game scene additively behind the menu; its bar shows the load's progress, and the
// scene is let in once the load reaches 0.9. The loader's object goes inactive when it is done.
class Loader : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> loaderFill;

  void Start() override;
  engine::Routine LoadSceneAsync(std::string sceneName);
};
