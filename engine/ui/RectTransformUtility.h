#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// Screen points against UI rectangles. Screen-space canvases put their elements in screen
// pixels, so a screen point is a world point on the element's plane.
class RectTransformUtility {
 public:
  // The point in the rectangle's local space (its pivot is the origin); false when the
  // rectangle covers no area on the screen (scaled to 0 on x or y, or seen edge-on).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}  // namespace engine
