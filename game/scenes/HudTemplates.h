#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class UIHUD;
class UILifeBar;

namespace game {

// The run's heads-up display under the run canvas: the pause button (the joystick is the one
// already on the canvas), the XP bar, the token counter, the boss bar, the crosshair, the boss
// card and the banners; with the in-world canvas, the enemies' bar pool, the mech's bar and the
// damage-text pool on it.
UIHUD* BuildRunHud(engine::Transform& runCanvas, engine::Transform* dynamicCanvas);

// One life bar of `size`: its back, the fill in `color` and the ghost anchored at its left edge.
UILifeBar* BuildLifeBar(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Color color);

// The bar pool, the mech's bar (into `hud`) and the damage-text pool on the in-world canvas.
void BuildWorldWidgets(engine::Transform& dynamicCanvas, UIHUD& hud);

// The developer panels (only while the developer switch is on): in the run, the debug panel with
// its show button, the frame-rate readout and the mech's marker; in the menu, the cheat panel.
void BuildRunDevTools(engine::Transform& runCanvas);
void BuildMenuCheats(engine::Transform& menuCanvas);

}  // namespace game
