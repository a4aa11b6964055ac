#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

// The tutorial's hints, placed in the world one at a time by the stage flow.
class TutorialManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Text>> tutorialTexts;

  // Shows hint `id` at a world position; an id out of range logs an error and shows nothing.
  void ShowText(int id, engine::Vector3 pos);
  void HideAllTexts();
};
