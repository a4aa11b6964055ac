#pragma once

#include <array>
#include <string_view>

namespace engine {

// The drawing quality: level 0 "Low", 1 "Medium", 2 "High" (the start). A backend draws the
// world (the cameras that draw to the screen) at worldRenderScale() of the screen's resolution
// and stretches it over the screen; canvases are always drawn at full resolution.
class QualitySettings {
 public:
  static constexpr std::array<std::string_view, 3> names = {"Low", "Medium", "High"};
  static constexpr int kHighest = 2;

  static int GetQualityLevel() { return level_; }
  // A level outside 0..2 logs an error and changes nothing.
  static void SetQualityLevel(int level);
  // 0.5, 0.75 and 1 by level.
  static float worldRenderScale();
  // Back to "High" (Engine::Reset does this).
  static void Reset() { level_ = kHighest; }

 private:
  static inline int level_ = kHighest;
};

}  // namespace engine
