#pragma once

#include "engine/core/Scene.h"

namespace game {

// The menu scene's layout: the menu canvas with its screens (stand-ins for the screens not built
// yet), the bottom bar of tabs, the top bar of counters with its coin animation, the menu popups
// with the tooltip bubble, and their managers. Registers "Canvas_Blocker" and the coin template.
void BuildMenu(engine::Scene& scene);

// The menu canvas's layout in reference units (1080 x 1920): the bars' heights.
inline constexpr float kTopBarHeight = 170.f;
inline constexpr float kBottomBarHeight = 210.f;

}  // namespace game
