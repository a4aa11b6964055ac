/*
 * Gives the harnesses a counting log sink, an aborting check and scratch folders swept at exit.
 * The error count and folder list are function-local statics shared by the whole process. The
 * count stays at zero until Quiet installs the sink, so a harness calls that first.
 */
#include "fuzz/FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"

namespace fuzz {

namespace {

// The folders made by ScratchFolder, removed when the harness exits.
std::vector<std::filesystem::path>& Scratch() {
  static std::vector<std::filesystem::path> folders;
  return folders;
}

std::atomic<int>& Errors() {
  // Atomic, so errors logged from several threads are all counted.
  static std::atomic<int> errors{0};
  return errors;
}

void RemoveScratch() {
  std::error_code error;
  for (const auto& folder : Scratch()) std::filesystem::remove_all(folder, error);
}

}  // namespace

void Quiet() {
  // The static initialiser installs the sink once, however many inputs call this. Errors are
  // counted whether or not they are shown.
  static const bool quiet = [] {
    const bool show = std::getenv("FUZZ_LOG") != nullptr;
    engine::Debug::SetSink([show](const engine::LogEntry& entry) {
      if (entry.level == engine::LogLevel::Error) Errors().fetch_add(1);
      if (show) std::fprintf(stderr, "%s\n", entry.message.c_str());
    });
    return !show;
  }();
  (void)quiet;
}

int ErrorsLogged() { return Errors().load(); }

void Require(bool condition, std::string_view what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

std::string Text(const std::uint8_t* data, std::size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

std::filesystem::path ScratchFolder(std::string_view name) {
  std::error_code error;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base = std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
  std::string pattern = (base / ("vantorra-fuzz-" + std::string(name) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so from here on `pattern` is the real path.
  if (!::mkdtemp(pattern.data())) Require(false, "cannot make a scratch folder");
  // Registered only for the first folder. Scratch() has built its list by now, so at exit the
  // handler runs before the list is destroyed.
  if (Scratch().empty()) std::atexit(RemoveScratch);
  Scratch().emplace_back(pattern);
  return pattern;
}

std::filesystem::path ContentFolder() { return VANTORRA_CONTENT_DIR; }

}  // namespace fuzz
