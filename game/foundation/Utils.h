#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/foundation/LerpType.h"

// The game's shared helpers: easing, corridor clamping, colours from hex, which scene runs.
class Utils {
 public:
  // Eases t (normally 0..1) by the curve; an unknown type gives t.
  static float GetLerpTime(float t, LerpType lerpType);

  // Keeps a point inside the active stage's corridor: z between the stage's start and its end
  // less one, x within the row's edges (the left bound wins). Without an active stage z stays as
  // it is; a row without edges leaves x alone.
  static void ClampLimits(engine::Vector3& vec);

  // "RRGGBB" or "RRGGBBAA", with any "0x" and "#" removed first. Text that is too short or not
  // hexadecimal logs an error and gives white.
  static engine::Color HexToColor(std::string_view hex);

  static bool InSplash();
  static bool InMenu();
  static bool InGame();
};
