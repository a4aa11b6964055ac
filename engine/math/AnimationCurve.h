#pragma once

#include <vector>

namespace engine {

// One key of a curve: tangents are slopes (value per time unit) on either side of the key.
// An infinite tangent holds the previous value over the whole segment (a step).
struct Keyframe {
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;
  float outTangent = 0.f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A curve through keys sorted by time, cubic Hermite between neighbours. Before the first key
// it gives the first value, after the last key the last value; one key gives its value
// everywhere and no keys give 0.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; a key repeating an earlier time, or with a time that is not
  // finite, is dropped.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  // Inserts in time order and returns the key's index, or -1 (nothing added) when a key with
  // that time exists or the time is not finite.
  int AddKey(Keyframe key);
  // Flat tangents.
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key index by key (re-sorting); returns its new index, or -1 when index is out of
  // range or another key already has that time.
  int MoveKey(int index, Keyframe key);
  // Out-of-range indices are ignored.
  void RemoveKey(int index);

  const std::vector<Keyframe>& keys() const { return keys_; }
  // Same rules as the constructor.
  void set_keys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }
  // Key index; out of range throws std::out_of_range.
  const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
