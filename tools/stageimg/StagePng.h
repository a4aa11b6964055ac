#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/stage/StageImage.h"

// Stage images as PNG files: one opaque pixel per tile, the top of the picture the stage's far end.
class StagePng {
 public:
  // Nullopt and an error on stderr when the file can't be read, is not an image, or has a pixel
  // that is not fully opaque.
  static std::optional<StageImage> Read(const std::string& path);
  // An RGB PNG; false and an error on stderr when it can't be written.
  static bool Write(const StageImage& image, const std::string& path);

  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
  static bool WriteBytes(const std::vector<std::uint8_t>& bytes, const std::string& path);
};
