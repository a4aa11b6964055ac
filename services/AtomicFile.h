#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace services {

// Writes a whole file so that readers see the old text or the new one, never a part: a temporary
// file beside it, fsync, rename over the file, fsync of the folder.
class AtomicFile {
 public:
  // False, with the failed step and errno's text in `error`, when the file could not be written.
  static bool Write(const std::filesystem::path& file, const std::string& text, std::string& error);
  // The whole text of `file`; nothing when there is no such file.
  static std::optional<std::string> Read(const std::filesystem::path& file);
  // Moves a file that does not hold what it should to "<file>.corrupt", logging
  // "<owner>: <file> <problem>; moved to <aside>" as an error.
  static void MoveAside(const std::filesystem::path& file, const std::string& owner, const std::string& problem);
};

}  // namespace services
