#pragma once

#include <optional>

#include "engine/math/Vector3.h"

// Where the heads-up display draws a world point: projected to screen pixels through the run's
// current camera (the main camera without a camera manager), bent first as the world is drawn
// when asked. None without a camera.
class HudProjection {
 public:
  static std::optional<engine::Vector3> ToScreen(engine::Vector3 worldPoint);
  static std::optional<engine::Vector3> BentToScreen(engine::Vector3 worldPoint);
};
