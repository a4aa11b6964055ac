#pragma once

#include <string>

class GameBackend;

// The steps every start of the game takes, shared by the program and the launch benchmark.
namespace gamestart {

// Registers the scenes and templates, seeds the random state and loads `scene`.
void StartGame(const std::string& scene);
// The game talks to `backend`: its client for the calls, its status pages for the monitor.
void UseBackend(GameBackend& backend);
// The menu can be used: its scene is active, the profile is loaded and no wait overlay covers it.
bool MenuUsable();

}  // namespace gamestart
