/*
 * Changes the screen size and density shared by the whole program as static members. A rejected
 * value is logged and the stored one stays.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/render/RenderSystems.h"

namespace engine {

void Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    Debug::LogError("Screen::SetResolution: " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not a valid size; keeping " + std::to_string(width_) + "x" + std::to_string(height_));
    return;
  }
  RenderSystems::EnsureInstalled();
  width_ = width;
  height_ = height;
}

void Screen::set_dpi(float dpi) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(dpi > 0.f)) {
    Debug::LogError("Screen::set_dpi: the density must be positive");
    return;
  }
  dpi_ = dpi;
}

void Screen::Reset() {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
  dpi_ = kDefaultDpi;
}

}  // namespace engine
