#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/stage/StageImage.h"

// The text form of stage images in the title data: Base64 of one gzip stream holding the width
// and height (one byte each, 1 to 255) followed by the RGB bytes of every pixel, bottom row first,
// each row from its left column.
class TextureExporter {
 public:
  static constexpr int kMaxSize = 255;

  // The image of `data`, unnamed and opaque. Nullopt with a logged error when the text is not
  // strict Base64, not one complete gzip stream, inflates beyond the largest image, holds a zero
  // width or height, or is not exactly 2 + 3 × width × height bytes long.
  static std::optional<StageImage> FromBase64String(std::string_view data);

  // The text of `image`. Nullopt with a logged error when a side is outside 1..255 (its byte
  // could not hold it) or the pixels do not match the size.
  static std::optional<std::string> ToBase64String(const StageImage& image);
};
