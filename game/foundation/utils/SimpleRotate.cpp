/*
 * Supplies local Euler angles, in degrees, as the value that SimpleTween drives, blending each
 * axis on its own.
 */
#include "game/foundation/utils/SimpleRotate.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Ferrovane::Utils {

engine::Vector3 SimpleRotate::ReadValue() const {
  return transform().localEulerAngles();
}

void SimpleRotate::WriteValue(const engine::Vector3& value) {
  transform().set_localEulerAngles(value);
}

engine::Vector3 SimpleRotate::Blend(const engine::Vector3& from, const engine::Vector3& to, float progress) const {
  using engine::Mathf;
  // From 350 to 10 this turns 20 degrees forward through 0, where a plain Lerp would turn 340
  // back.
  return {Mathf::LerpAngle(from.x, to.x, progress), Mathf::LerpAngle(from.y, to.y, progress),
          Mathf::LerpAngle(from.z, to.z, progress)};
}

}  // namespace Ferrovane::Utils
