#pragma once

namespace game {

// Build indices of the game's scenes; "sidekit" shows the side-view character kit and is never
// loaded by the game's flow.
enum class SceneIndex { Start = 0, Menu = 1, Game = 2, SideKit = 3 };

// Registers the builders of the scenes "start", "menu", "game" and "sidekit" with the engine.
void RegisterScenes();

}  // namespace game
