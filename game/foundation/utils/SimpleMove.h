#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/utils/SimpleTween.h"

namespace Ferrovane::Utils {

// Moves its object between its starting local position and `target`; with `canvas`, the
// anchored 3D position of its screen-space element instead.
class SimpleMove : public SimpleTween<engine::Vector3> {
 public:
  bool canvas = false;        // move the element's anchored position
  bool disableOnEnd = false;  // the last pass deactivates the object, ready to play again

  void Start() override;

 protected:
  engine::Vector3 ReadValue() const override;
  void WriteValue(const engine::Vector3& value) override;
  engine::Vector3 Blend(const engine::Vector3& from, const engine::Vector3& to, float progress) const override;
  bool DeactivatesOnEnd() const override { return disableOnEnd; }

 private:
  engine::Ref<engine::RectTransform> rect_;  // with canvas
};

}  // namespace Ferrovane::Utils
