#pragma once

#include "engine/core/Behaviour.h"
#include "game/ui/menu/ScreenType.h"

// A menu screen, shown by the screen manager by its type; a screen reloads itself in its own
// enable handler.
class UIScreen : public engine::Behaviour {
 public:
  ScreenType screenType = ScreenType::None;
};
