#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/UIScreen.h"
#include "game/ui/menu/UISettingsButton.h"

// The settings screen: the switches, the player's id and the game's version.
class UIScreenSettings : public UIScreen {
 public:
  std::vector<engine::Ref<UISettingsButton>> buttons;
  engine::Ref<engine::Text> userId;
  engine::Ref<engine::Text> version;

  void OnEnable() override;
};
