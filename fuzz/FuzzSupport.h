#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What the fuzz harnesses share. Each harness defines LLVMFuzzerTestOneInput; it runs under
// libFuzzer (the fuzz preset) or under FuzzReplay.cpp over its corpus (the test suite).
namespace fuzz {

// Drops the engine log: a harness would spend most of its time writing the errors it provokes.
// With FUZZ_LOG set the log stays (to read what a replayed input provokes).
void Quiet();

// The number of errors logged since Quiet was first called.
int ErrorsLogged();

// The harness's own checks: prints `what` and aborts (a crash to libFuzzer, a failure to the replay).
void Require(bool condition, std::string_view what);

std::string Text(const std::uint8_t* data, std::size_t size);

// A fresh folder for the harness's files (in memory where /dev/shm exists), removed at exit.
std::filesystem::path ScratchFolder(std::string_view name);

// The project's content folder (the build's).
std::filesystem::path ContentFolder();

}  // namespace fuzz
