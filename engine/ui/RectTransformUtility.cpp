#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float kNoArea = 1e-12f;  // screen pixels per square local unit

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
  (void)rect.rect();  // brings the placement up to date
  // The screen looks along +z: solve screen = origin + u * xAxis + v * yAxis on the screen plane.
  // Only the rect's own plane matters, so a z scale of 0 changes nothing; a rect that covers no
  // area on the screen (scale 0 on x or y, here or above, or seen edge-on) is hit nowhere.
  const Matrix4x4 toWorld = rect.localToWorldMatrix();
  const Vector3 xAxis = toWorld.MultiplyVector(Vector3::right());
  const Vector3 yAxis = toWorld.MultiplyVector(Vector3::up());
  const float det = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  if (!(std::fabs(det) > kNoArea)) return false;
  const Vector3 origin = rect.position();
  const float px = screenPoint.x - origin.x, py = screenPoint.y - origin.y;
  localPoint = {(px * yAxis.y - py * yAxis.x) / det, (xAxis.x * py - xAxis.y * px) / det};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace engine
