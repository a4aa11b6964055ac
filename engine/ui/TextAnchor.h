#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Where content sits inside a rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// The anchor as a fraction of the rectangle from its top-left corner: x 0, 0.5 or 1 (left to
// right), y 0, 0.5 or 1 (top to bottom).
inline Vector2 AnchorFractionFromTopLeft(TextAnchor anchor) {
  const int i = static_cast<int>(anchor);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
