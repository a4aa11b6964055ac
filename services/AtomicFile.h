#pragma once

#include <filesystem>
#include <string>

namespace services {

// Writes a whole file so that readers see the old text or the new one, never a part: a temporary
// file beside it, fsync, rename over the file, fsync of the folder.
class AtomicFile {
 public:
  // False, with the failed step and errno's text in `error`, when the file could not be written.
  static bool Write(const std::filesystem::path& file, const std::string& text, std::string& error);
};

}  // namespace services
