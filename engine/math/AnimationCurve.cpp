/*
 * Builds, edits and evaluates a keyframe curve. The editing functions keep keys_ sorted by finite,
 * strictly increasing times, and Evaluate relies on that both for its binary search and for
 * dividing by a segment's length.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

bool EarlierThan(const Keyframe& key, float time) { return key.time < time; }

bool SameTime(const Keyframe& a, const Keyframe& b) { return a.time == b.time; }

// Cubic Hermite between two keys at fraction s of the segment of length span.
float Hermite(const Keyframe& from, const Keyframe& to, float s, float span) {
  // The Hermite basis runs over s in 0..1, so slopes per time unit are scaled by the segment's
  // length: slope 2 over a span of 3 gives 6.
  const float m0 = from.outTangent * span;
  const float m1 = to.inTangent * span;
  // An infinite tangent on either side of the segment makes it a step, and the formula below would
  // give infinity or NaN.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return from.value;
  const float s2 = s * s;
  const float s3 = s2 * s;
  return (2.f * s3 - 3.f * s2 + 1.f) * from.value + (s3 - 2.f * s2 + s) * m0 +
         (-2.f * s3 + 3.f * s2) * to.value + (s3 - s2) * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { set_keys(std::move(keys)); }

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
  // Must come before the sort, because a NaN time has no consistent order.
  std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
  // Stability decides which duplicate survives: of keys (1, 5) and (1, 7) the one given first,
  // value 5, is kept by unique.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys.erase(std::unique(keys.begin(), keys.end(), SameTime), keys.end());
  keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  // Equal times would divide by zero in the slope, so the curve becomes a single key.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe(timeStart, valueStart, slope, slope),
                         Keyframe(timeEnd, valueEnd, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
  return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // NaN has to be caught here: it fails both range checks, and upper_bound would then return
  // end(), which is dereferenced below.
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // keys_[i - 1].time <= time < keys_[i].time, so the segment has a positive length.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& from = *std::prev(next);
  const Keyframe& to = *next;
  const float span = to.time - from.time;
  return Hermite(from, to, (time - from.time) / span, span);
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!std::isfinite(key.time)) return -1;
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, EarlierThan);
  // lower_bound gives the first key not earlier than key.time, so only that one can share its
  // time.
  if (at != keys_.end() && at->time == key.time) return -1;
  return static_cast<int>(std::distance(keys_.begin(), keys_.insert(at, key)));
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
  const auto clash = std::find_if(keys_.begin(), keys_.end(), [&](const Keyframe& k) {
    return k.time == key.time && &k != &keys_[static_cast<std::size_t>(index)];
  });
  // Checked before the erase, so a refused move leaves the curve unchanged.
  if (clash != keys_.end()) return -1;
  keys_.erase(keys_.begin() + index);
  // The index counts without the old key: with times 0, 1, 2, moving key 0 to 1.5 returns 1.
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

}  // namespace engine
