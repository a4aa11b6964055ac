/*
 * Supplies a position as the value that SimpleTween drives. Start picks the source once, and
 * ReadValue and WriteValue then follow rect_, so origin and writes share one coordinate space. A
 * null rect_ means the local position.
 */
#include "game/foundation/utils/SimpleMove.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace Ferrovane::Utils {

void SimpleMove::Start() {
  if (canvas) {
    rect_ = dynamic_cast<engine::RectTransform*>(&transform());
    if (!rect_)
      engine::Debug::LogError("SimpleMove on '" + name() +
                              "': canvas is set but the object has no RectTransform; it moves its local position");
  }
  // Must come after rect_ is set, because the base Start reads the origin through ReadValue.
  SimpleTween::Start();
}

engine::Vector3 SimpleMove::ReadValue() const {
  return rect_ ? rect_->anchoredPosition3D() : transform().localPosition();
}

void SimpleMove::WriteValue(const engine::Vector3& value) {
  if (rect_) {
    rect_->set_anchoredPosition3D(value);
  } else {
    transform().set_localPosition(value);
  }
}

engine::Vector3 SimpleMove::Blend(const engine::Vector3& from, const engine::Vector3& to, float progress) const {
  return engine::Vector3::Lerp(from, to, progress);
}

}  // namespace Ferrovane::Utils
