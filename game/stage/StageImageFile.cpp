/*
 * Loads a stage's PNG into a StageImage, checking the name before it becomes part of a path. The
 * decoded rows are turned upside down on the way, since the picture starts at its top and a stage
 * at its bottom.
 */
#include "game/stage/StageImageFile.h"

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace

std::filesystem::path StageImageFile::folder() {
  std::filesystem::path resources = engine::Resources::root();
  // A root ending in a slash has an empty last part, which must go first: "a/resources/" becomes
  // "a/resources", and its parent gives "a/stages".
  if (!resources.has_filename()) resources = resources.parent_path();
  return resources.parent_path() / "stages";
}

std::shared_ptr<const StageImage> StageImageFile::Load(std::string_view name) {
  if (!PlainName(name)) {
    engine::Debug::LogError("StageImageFile: \"" + std::string(name) + "\" is not a stage image name");
    return nullptr;
  }
  const std::filesystem::path file = folder() / (std::string(name) + ".png");
  int width = 0, height = 0, channels = 0;
  // The 3 asks for RGB whatever the file holds, hence the step of three bytes per pixel below. The
  // alpha is set to 255 because colour comparisons include it.
  std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(file.c_str(), &width, &height, &channels, 3),
                                                 stbi_image_free);
  if (!data) {
    engine::Debug::LogError("StageImageFile: can't read stage image '" + file.string() + "': " + stbi_failure_reason());
    return nullptr;
  }
  auto image = std::make_shared<StageImage>();
  image->name = std::string(name);
  image->width = width;
  image->height = height;
  image->pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    const stbi_uc* line = data.get() + static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) * 3;
    for (int column = 0; column < width; ++column, line += 3) image->pixels.emplace_back(line[0], line[1], line[2], 255);
  }
  return image;
}
