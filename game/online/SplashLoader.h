#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

// The start scene's progress bar: a quarter for each of profile, title data, catalog and
// connection (at most one per frame), and the move to the menu once title data, profile and
// catalog are loaded.
class SplashLoader : public engine::Behaviour {
 public:
  int nextScene = 1;
  engine::Ref<engine::Image> progress;
  bool connected = false;
  bool title = false;
  bool profile = false;
  bool catalog = false;
  float progressValue = 0.f;

  void Update() override;
};
