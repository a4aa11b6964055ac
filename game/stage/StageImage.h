#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

// The pixel map of one stage: one pixel per 1 × 1 tile, row 0 being the stage's first (bottom)
// row, each row from its left column. Pixels are opaque (alpha 255).
struct StageImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<engine::Color32> pixels;  // index = row × width + column

  engine::Color32 GetPixel(int column, int row) const {
    return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
  }
};

// Stage images by name; images are shared and never changed once made.
using StageImageMap = std::map<std::string, std::shared_ptr<const StageImage>, std::less<>>;
