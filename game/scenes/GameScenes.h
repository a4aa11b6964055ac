#pragma once

namespace game {

// Build indices of the game's scenes.
enum class SceneIndex { Start = 0, Menu = 1, Game = 2 };

// Registers the builders of the scenes "start", "menu" and "game" with the engine.
void RegisterScenes();

}  // namespace game
