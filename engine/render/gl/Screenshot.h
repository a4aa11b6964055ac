#pragma once

#include <string>

#include "engine/render/Texture2D.h"

namespace engine {

// Writes captured frames to disk.
class Screenshot {
 public:
  // The image as a PNG file at `path` (its folder made when missing; written whole to a
  // temporary file beside it, then renamed over it). False, with a logged error, for an empty image or a file that
  // cannot be written; an existing file is then left as it was.
  static bool SavePng(const Texture2D& image, const std::string& path);
};

}  // namespace engine
