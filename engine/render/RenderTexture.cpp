/*
 * Keeps a render texture's description and its created flag. The constructor decides once whether
 * the description is valid, and Create relies on that verdict. Create and Release call Touch only
 * when the flag really changes.
 */
#include "engine/render/RenderTexture.h"

#include <string>

#include "engine/core/Debug.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture({}, width, height), depth_(depth), format_(format) {
  // Both checks run before anything is logged, so a bad size and a bad depth are each reported.
  const bool sizeOk = width >= 1 && height >= 1 && width <= kMaxSize && height <= kMaxSize;
  const bool depthOk = depth == 0 || depth == 16 || depth == 24 || depth == 32;
  valid_ = sizeOk && depthOk;
  if (!sizeOk)
    Debug::LogError("RenderTexture: " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not a valid size");
  if (!depthOk) Debug::LogError("RenderTexture: " + std::to_string(depth) + " depth bits are not supported");
}

void RenderTexture::set_antiAliasing(int samples) {
  if (samples != 1 && samples != 2 && samples != 4 && samples != 8) {
    Debug::LogError("RenderTexture: antiAliasing must be 1, 2, 4 or 8, not " + std::to_string(samples));
    return;
  }
  // A refused count keeps the previous one; an accepted one calls Touch even if it is unchanged.
  antiAliasing_ = samples;
  Touch();
}

bool RenderTexture::Create() {
  if (!valid_) {
    Debug::LogError("RenderTexture::Create: the texture's description is not valid");
    return false;
  }
  if (!created_) {
    created_ = true;
    Touch();
  }
  return true;
}

void RenderTexture::Release() {
  if (!created_) return;
  // The description stays, so Create may be called again.
  created_ = false;
  Touch();
}

}  // namespace engine
