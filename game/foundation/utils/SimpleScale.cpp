#include "game/foundation/utils/SimpleScale.h"

#include "engine/core/Transform.h"

namespace Ferrovane::Utils {

void SimpleScale::OnDisable() {
  Rewind();
  // Before its start there is no origin yet: the scale is still the object's own.
  if (hasOrigin()) WriteValue(origin());
}

engine::Vector3 SimpleScale::ReadValue() const {
  return transform().localScale();
}

void SimpleScale::WriteValue(const engine::Vector3& value) {
  transform().set_localScale(value);
}

engine::Vector3 SimpleScale::Blend(const engine::Vector3& from, const engine::Vector3& to, float progress) const {
  return engine::Vector3::Lerp(from, to, progress);
}

}  // namespace Ferrovane::Utils
