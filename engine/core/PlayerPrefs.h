#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Small typed settings kept across runs in <persistentDataPath>/prefs.json. Main thread only.
//
// A key holds one value of one type; reading it as another type gives the default. Writes are
// visible at once and reach disk on Save() (the engine also calls it at quit). The file is read on
// first access; one that cannot be read as settings is moved aside to prefs.json.corrupt-<N> with
// a logged error and the game starts with empty settings. Temporary files that a save killed before
// its rename left behind are removed then too. Strings are UTF-8: invalid bytes in a
// value are replaced by U+FFFD, a key that is not UTF-8 is refused (both logged). Stored values
// are never logged.
class PlayerPrefs {
 public:
  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the changes since the last save: temporary file in the same folder, fsync, rename
  // over prefs.json, fsync of the folder; mode 0600. On failure logs an error, keeps the
  // previous file and the changes in memory (a later Save retries) and returns false.
  static bool Save();

  static std::filesystem::path filePath();

  // Test hooks. ResetForTests drops everything in memory, unsaved changes and the write hook
  // included, and reads prefs.json from `folder` (empty: the data folder) on next access.
  static void ResetForTests(std::filesystem::path folder = {});
  // Replaces ::write for saving (to inject a disk that fills up half-way); empty restores it.
  using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
  static void SetWriteFunctionForTests(WriteFunction write);
};

}  // namespace engine
