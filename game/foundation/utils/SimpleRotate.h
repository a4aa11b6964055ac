#pragma once

#include "engine/math/Vector3.h"
#include "game/foundation/utils/SimpleTween.h"

namespace Ferrovane::Utils {

// Turns its object between its starting local Euler angles and `target` (degrees). Each angle
// goes the shorter way round the circle.
class SimpleRotate : public SimpleTween<engine::Vector3> {
 protected:
  engine::Vector3 ReadValue() const override;
  void WriteValue(const engine::Vector3& value) override;
  engine::Vector3 Blend(const engine::Vector3& from, const engine::Vector3& to, float progress) const override;
};

}  // namespace Ferrovane::Utils
