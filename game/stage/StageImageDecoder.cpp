/*
 * Hands the base64 text to TextureExporter and returns its result unchanged.
 */
#include "game/stage/StageImageDecoder.h"

#include "game/stage/TextureExporter.h"

std::optional<StageImage> StageImageDecoder::Decode(const std::string& text) {
  return TextureExporter::FromBase64String(text);
}
