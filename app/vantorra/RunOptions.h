#pragma once

#include <optional>
#include <string>
#include <vector>

// Command line of the game executable.
struct RunOptions {
  bool headless = false;
  int frames = -1;            // -1: until quit
  float fixedDt = 1.f / 60.f;
  std::string dataDir;        // empty: the default data folder
  std::string screenshot;     // PNG of the last frame (needs frames >= 1)
  int width = 0;              // --size: the window (540 x 960 when 0), or the headless screen
  int height = 0;             // (the engine's default screen when 0)
  std::string backendUrl;     // --backend: a separately started backend; empty: one in this process
  std::string scene = "start";  // --scene: the scene the game starts in ("start", "menu" or "game")
  bool dev = false;           // --dev: the developer panels are placed
  bool autoplay = false;        // --autoplay (with --headless): play the offline chapter and report it
  unsigned seed = 1;            // --seed: the autoplay's random seed
  bool god = false;             // --god: the autoplayed mech keeps its hit points
  bool online = false;          // --online (with --autoplay): log in, Play from the maps screen, send the run
  int fallAtStage = -1;         // --fall-at-stage (with --online): the mech falls on reaching that stage

  // Parses argv[1..]; on a bad argument returns nothing and sets `error`.
  static std::optional<RunOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
