#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
  (void)rect.rect();  // brings the placement up to date
  const Vector3 normal = rect.rotation() * Vector3::forward();
  const Vector3 origin{screenPoint.x, screenPoint.y, 0.f};
  const float facing = normal.z;  // the screen looks along +z
  if (std::fabs(facing) < 1e-6f) return false;
  const float t = Vector3::Dot(rect.position() - origin, normal) / facing;
  const Vector3 hit{origin.x, origin.y, origin.z + t};
  localPoint = rect.InverseTransformPoint(hit).xy();
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace engine
