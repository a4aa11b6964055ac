// The stage-image text of the title data's "stages" table: Base64 of a gzip stream of the width,
// the height and the pixels.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/stage/StageImageDecoder.h"
#include "game/stage/TextureExporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::optional<StageImage> image = StageImageDecoder::Decode(fuzz::Text(data, size));
  if (!image) return 0;
  fuzz::Require(image->width >= 1 && image->width <= TextureExporter::kMaxSize && image->height >= 1 &&
                    image->height <= TextureExporter::kMaxSize,
                "a decoded image has a side outside 1..255");
  fuzz::Require(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height,
                "a decoded image's pixels do not fill its sides");
  // What decodes encodes again, to the same image.
  const std::optional<std::string> text = TextureExporter::ToBase64String(*image);
  fuzz::Require(text.has_value(), "a decoded image does not encode");
  const std::optional<StageImage> again = StageImageDecoder::Decode(*text);
  fuzz::Require(again && again->width == image->width && again->height == image->height &&
                    again->pixels == image->pixels,
                "a decoded image does not survive encoding");
  return 0;
}
