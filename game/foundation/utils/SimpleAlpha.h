#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/foundation/utils/SimpleTween.h"

namespace Ferrovane::Utils {

// Fades the alpha of the graphic on its object between the alpha it starts with and `target`.
// Only with `canvas`; without it the tween's time passes and nothing changes. A pass ends on its
// raw progress, whatever the easing curve gives. With `unscaled` the delays and passes run on
// real frame time, so the fade goes on while the game is paused.
class SimpleAlpha : public SimpleTween<float> {
 public:
  bool canvas = false;        // fade the element's graphic
  bool disableOnEnd = false;  // the last pass deactivates the object, ready to play again
  bool unscaled = false;      // run on real frame time

  void Start() override;

 protected:
  float ReadValue() const override;
  void WriteValue(const float& value) override;
  float Blend(const float& from, const float& to, float progress) const override;
  float FrameTime() const override;
  bool PassEnded(float rawProgress, float /*easedProgress*/) const override { return rawProgress >= 1.f; }
  bool DeactivatesOnEnd() const override { return disableOnEnd; }

 private:
  engine::Ref<engine::Graphic> graphic_;
};

}  // namespace Ferrovane::Utils
