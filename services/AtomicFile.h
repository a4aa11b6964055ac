#pragma once

#include <filesystem>
#include <string>

namespace services {

// Writes a whole file so that a reader sees the old text or the new, never a part: a temporary
// file beside it, fsync, rename over it, fsync of the folder.
class AtomicFile {
 public:
  // False with `error` naming the step that failed (the file is left as it was).
  static bool Write(const std::filesystem::path& file, const std::string& text, std::string& error);
};

}  // namespace services
