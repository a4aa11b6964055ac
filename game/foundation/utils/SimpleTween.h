#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace Ferrovane::Utils {

// The shared workings of the editor tweens (SimpleMove, SimpleAlpha, SimpleScale, SimpleRotate):
// passes between the value the object starts with and `target`, once or repeatedly.
//
// Every frame, after an optional delay, the tween writes the blend of the current pass at its
// progress (time into the pass over the pass's length, shaped by `easingCurve` with `easing`).
// A pass that reaches progress 1 ends: with `repeat` 0 the tween holds the end value (and keeps
// writing it); otherwise passes alternate forward and backward (every one forward with
// `repeatSnap`), each lasting a random amount longer or shorter within `timeDeviance`, until
// `repeat` passes have played (forever when negative). Times that cannot make a pass of positive
// length log "Bad Setup!" and disable the tween when it starts.
template <class Value>
class SimpleTween : public engine::Behaviour {
 public:
  Value target{};
  float time = 1.f;          // seconds of a forward pass
  float timeReverse = -1.f;  // seconds of a backward pass; -1: as long as a forward pass
  float timeDeviance = 0.f;  // each pass is up to this much longer or shorter
  int repeat = 0;            // 0: one pass, then hold; n > 0: n passes, then off; < 0: forever
  bool repeatSnap = false;   // every pass runs forward from the start
  float delay = 0.f;         // wait before the first pass
  float repeatDelay = -1.f;  // wait before each further pass, when above 0
  bool easing = false;
  engine::AnimationCurve easingCurve;  // raw progress to eased progress

  // The starting value, taken when the tween starts.
  const Value& origin() const { return origin_; }
  // Seconds into the current pass.
  float t() const { return t_; }
  // This pass's deviation from its length.
  float devi() const { return devi_; }
  // Whether the current pass runs from target back to origin.
  bool back() const { return back_; }

  void Start() override;
  void Update() override;

 protected:
  SimpleTween() = default;

  virtual Value ReadValue() const = 0;
  virtual void WriteValue(const Value& value) = 0;
  // From `from` to `to`; progress is clamped to 0..1.
  virtual Value Blend(const Value& from, const Value& to, float progress) const = 0;
  // The frame time that delays and passes run on: scaled unless a tween says otherwise.
  virtual float FrameTime() const;
  // Whether the pass has ended, from its raw and its eased progress.
  virtual bool PassEnded(float /*rawProgress*/, float easedProgress) const { return easedProgress >= 1.f; }
  // Whether the last pass deactivates the object and rewinds the tween for its next activation,
  // instead of disabling the tween.
  virtual bool DeactivatesOnEnd() const { return false; }

  // Whether Start has taken the origin.
  bool hasOrigin() const { return hasOrigin_; }
  void Rewind() { t_ = 0.f; }

 private:
  bool TimesAreValid() const;
  float PassLength() const;
  void DrawDeviance();
  void EndPass();

  Value origin_{};
  float t_ = 0.f;
  float devi_ = 0.f;
  bool back_ = false;
  int savedRepeat_ = 0;
  bool hasOrigin_ = false;
};

extern template class SimpleTween<float>;
extern template class SimpleTween<engine::Vector3>;

}  // namespace Ferrovane::Utils
