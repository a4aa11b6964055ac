#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "game/stage/StageImage.h"

// The editor's stage images: PNG pixel maps in the content's "stages" folder (beside the
// resources folder), one pixel per tile with the top of the picture as the stage's far end.
class StageImageFile {
 public:
  // The folder of the PNG files: <resources root>/../stages.
  static std::filesystem::path folder();
  // The image "<folder>/<name>.png", named `name`. Null with a logged error when the name is not a
  // plain file name, or the file is missing or not a readable PNG.
  static std::shared_ptr<const StageImage> Load(std::string_view name);
};
