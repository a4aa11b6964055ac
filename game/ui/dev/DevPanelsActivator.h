#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The scene's activation of the developer panels that hide themselves when created: it shows
// them again when it starts, after every object of the scene has woken.
class DevPanelsActivator : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> panels;

  void Start() override {
    for (const auto& panel : panels)
      if (panel) panel->SetActive(true);
  }
};
