#pragma once

#include "engine/math/Vector3.h"
#include "game/foundation/utils/SimpleTween.h"

namespace Ferrovane::Utils {

// Scales its object between its starting local scale and `target`. Disabling it rewinds the
// pass and puts the starting scale back, so enabling it again plays from the start.
class SimpleScale : public SimpleTween<engine::Vector3> {
 public:
  void OnDisable() override;

 protected:
  engine::Vector3 ReadValue() const override;
  void WriteValue(const engine::Vector3& value) override;
  engine::Vector3 Blend(const engine::Vector3& from, const engine::Vector3& to, float progress) const override;
};

}  // namespace Ferrovane::Utils
