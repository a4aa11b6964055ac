// The stored-settings file prefs.json as the next start reads it. A file that is not settings is
// moved aside whole; one that is settings keeps its values through a save and a new start.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = fuzz::ScratchFolder("prefs");
  return folder;
}

bool SetAside() { return fs::exists(Folder() / "prefs.json.corrupt-1"); }

// Run before each input: a set-aside file left from the last one would make SetAside true for good
// settings.
void Empty(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const fs::path& folder = Folder();
  Empty(folder);
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // settings are read.
  std::ofstream(folder / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
  // Forgets the previous input's settings. The HasKey call after it is made only so that the file
  // is read before SetAside looks.
  engine::PlayerPrefs::ResetForTests(folder);
  (void)engine::PlayerPrefs::HasKey("fuzz");
  if (SetAside()) {
    fuzz::Require(!fs::exists(folder / "prefs.json"), "a bad settings file stayed in place");
    fuzz::Require(!engine::PlayerPrefs::HasKey("fuzz"), "a bad settings file gave values");
    return 0;
  }
  const bool had = engine::PlayerPrefs::HasKey("fuzz");
  const std::string value = engine::PlayerPrefs::GetString("fuzz", "none");
  engine::PlayerPrefs::SetInt("fuzz.count", engine::PlayerPrefs::GetInt("fuzz.count") + 1);
  fuzz::Require(engine::PlayerPrefs::Save(), "settings that were read do not save");
  // Drops the values in memory, so the checks below see what the save wrote.
  engine::PlayerPrefs::ResetForTests(folder);
  // Presence is compared as well as value: a stored "none" that got lost would still read as
  // "none" through the default.
  fuzz::Require(engine::PlayerPrefs::HasKey("fuzz") == had && engine::PlayerPrefs::GetString("fuzz", "none") == value,
                "a value changed through a save");
  fuzz::Require(!SetAside(), "a saved settings file does not read back");
  return 0;
}
