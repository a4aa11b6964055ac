#pragma once

#include <optional>
#include <string>

#include "game/stage/StageImage.h"

// Reads the text form in which stage images travel in the title data's "stages" table.
class StageImageDecoder {
 public:
  // The image of `text`, unnamed; nullopt (and a logged error) when the text cannot be decoded.
  static std::optional<StageImage> Decode(const std::string& text);
};
