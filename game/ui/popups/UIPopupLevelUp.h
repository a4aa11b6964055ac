#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/popups/UIPopup.h"

class UIButtonAbility;

// The ability choice (a level-up, or the start ability): three drawn abilities on its buttons.
// The run stays paused and the joystick and pause button hidden while it is open; only a choice
// closes it.
class UIPopupLevelUp : public UIPopup {
 public:
  std::vector<engine::Ref<UIButtonAbility>> btns;

  void OnEnable() override;
  void OnDisable() override;

  // The time-scale hold of this popup's type.
  std::string Hold() const;
};
