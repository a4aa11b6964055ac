/*
 * Holds the one drawing level shared by the whole program and turns it into a resolution scale.
 */
#include "engine/render/QualitySettings.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/render/RenderSystems.h"

namespace engine {

void QualitySettings::SetQualityLevel(int level) {
  RenderSystems::EnsureInstalled();  // so that Engine::Reset restores the level
  if (level < 0 || level > kHighest) {
    Debug::LogError("QualitySettings: no quality level " + std::to_string(level));
    return;
  }
  level_ = level;
}

float QualitySettings::worldRenderScale() {
  constexpr std::array<float, 3> scales = {0.5f, 0.75f, 1.f};
  // Needs no range check, since level_ is written only by Reset and by SetQualityLevel after its
  // test.
  return scales[static_cast<std::size_t>(level_)];
}

}  // namespace engine
