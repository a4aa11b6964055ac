/*
 * Encodes the image in memory first, so an empty one never touches the disk, then lets a finished
 * temporary file take the target's name.
 */
#include "engine/render/gl/Screenshot.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

bool Screenshot::SavePng(const Texture2D& image, const std::string& path) {
  const std::vector<std::uint8_t> png = image.EncodeToPNG();
  if (png.empty()) {
    Debug::LogError("Screenshot: there is no image to write to '" + path + "'");
    return false;
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code made;
  // A folder that cannot be made is not reported here; opening the file in it then fails and the
  // check after the write catches it.
  if (!folder.empty()) std::filesystem::create_directories(folder, made);
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Tested after `close`, so a failure to flush the last bytes counts too.
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      Debug::LogError("Screenshot: '" + path + "' cannot be written");
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    Debug::LogError("Screenshot: '" + path + "' cannot be written: " + error.message());
    return false;
  }
  return true;
}

}  // namespace engine
