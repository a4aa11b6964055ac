#pragma once

#include <filesystem>

// Puts the process-wide state of the game back to what a fresh start of the program begins with,
// stored settings read again from `dataFolder` (which stays as it is). For a start after another
// in the same process: tests and the launch benchmark.
void ResetToFreshStart(const std::filesystem::path& dataFolder);
