/*
 * Runs the pass cycle that the concrete tweens fill in with their own value access. Start takes
 * the origin and checks the times; Update uses up the delay, writes the blend, and hands a
 * finished pass to EndPass, which sets up the next one or stops.
 */
#include "game/foundation/utils/SimpleTween.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Ferrovane::Utils {

namespace {

// A pass of this length stays positive whatever deviation is drawn (NaN fails too).
bool LastsWithDeviance(float length, float deviance) {
  // A length of 1 with a deviance of 0.3 gives passes of 0.7 to 1.3 seconds; a deviance of 1 could
  // give 0 and is refused.
  return length > 0.f && length > std::fabs(deviance);
}

}  // namespace

template <class Value>
void SimpleTween<Value>::Start() {
  origin_ = ReadValue();
  hasOrigin_ = true;
  DrawDeviance();
  if (!TimesAreValid()) {
    engine::Debug::LogError("Bad Setup!");
    set_enabled(false);
  }
  // EndPass counts repeat down, so the configured number is kept for the next activation.
  savedRepeat_ = repeat;
}

template <class Value>
void SimpleTween<Value>::Update() {
  const float dt = FrameTime();
  if (delay > 0.f) {
    delay -= dt;
    return;
  }
  const float raw = t_ / PassLength();
  const float progress = easing ? easingCurve.Evaluate(raw) : raw;
  WriteValue(back_ ? Blend(target, origin_, progress) : Blend(origin_, target, progress));
  // Time advances after the write, so a pass starts exactly at progress 0.
  t_ += dt;
  if (PassEnded(raw, progress)) EndPass();
}

template <class Value>
float SimpleTween<Value>::FrameTime() const {
  return engine::Time::deltaTime;
}

template <class Value>
bool SimpleTween<Value>::TimesAreValid() const {
  // A backward pass of its own length must last too, or its progress never reaches 1.
  return LastsWithDeviance(time, timeDeviance) &&
         (timeReverse == -1.f || LastsWithDeviance(timeReverse, timeDeviance));
}

template <class Value>
float SimpleTween<Value>::PassLength() const {
  const float length = back_ && timeReverse != -1.f ? timeReverse : time;
  return length + devi_;
}

template <class Value>
void SimpleTween<Value>::DrawDeviance() {
  devi_ = engine::Random::Range(-timeDeviance, timeDeviance);
}

template <class Value>
void SimpleTween<Value>::EndPass() {
  if (repeat == 0) return;  // hold the end value
  if (!repeatSnap) back_ = !back_;
  // With repeat 2 the first end leaves 1 and goes on, and the second leaves 0 and stops. Negative
  // values are never counted down.
  if (repeat > 0 && repeat-- == 1) {
    if (DeactivatesOnEnd()) {
      repeat = savedRepeat_;
      delay = 0.f;
      t_ = 0.f;
      gameObject().SetActive(false);
      return;
    }
    set_enabled(false);
  }
  if (repeatDelay > 0.f) delay = repeatDelay;
  DrawDeviance();
  t_ = 0.f;
}

template class SimpleTween<float>;
template class SimpleTween<engine::Vector3>;

}  // namespace Ferrovane::Utils
