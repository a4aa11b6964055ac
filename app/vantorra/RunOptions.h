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
  std::string screenshot;     // PNG written after the last frame (headless)

  // Parses argv[1..]; on a bad argument returns nothing and sets `error`.
  static std::optional<RunOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
