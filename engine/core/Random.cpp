#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Draws at a squared length below this are too short to give a reliable direction.
constexpr float kMinDirectionSqr = 1e-6f;

constexpr std::uint64_t SplitMix64(std::uint64_t& counter) {
  std::uint64_t z = (counter += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr Random::State StateFromSeed(int seed) {
  std::uint64_t counter = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
  std::uint64_t a = SplitMix64(counter);
  std::uint64_t b = SplitMix64(counter);
  return {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
          static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
}

constexpr bool IsZero(const Random::State& s) { return (s.s0 | s.s1 | s.s2 | s.s3) == 0; }

constinit Random::State current = StateFromSeed(0);

}  // namespace

void Random::InitState(int seed) {
  current = StateFromSeed(seed);
  if (IsZero(current)) current.s3 = 1;
}

Random::State Random::state() { return current; }

void Random::set_state(State state) {
  if (IsZero(state)) {
    InitState(0);
    return;
  }
  current = state;
}

std::uint32_t Random::NextUInt() {
  State& s = current;
  std::uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ (t ^ (t >> 8));
  return s.s3;
}

float Random::value() {
  // The top 23 bits over 2^23 - 1: evenly spaced floats from exactly 0 to exactly 1.
  constexpr std::uint32_t kSteps = (1u << 23) - 1;
  return static_cast<float>(NextUInt() >> 9) / static_cast<float>(kSteps);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Multiply and keep the high word, redrawing the few low words that would bias it.
  std::uint64_t product = std::uint64_t{NextUInt()} * span;
  if (static_cast<std::uint32_t>(product) < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (static_cast<std::uint32_t>(product) < threshold) product = std::uint64_t{NextUInt()} * span;
  }
  return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
  const float t = value();
  // Weighted form: exact at both ends and no overflow for far-apart bounds.
  const float r = min * (1.f - t) + max * t;
  return std::clamp(r, std::min(min, max), std::max(min, max));
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (v.sqrMagnitude() <= 1.f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    const float sqr = v.sqrMagnitude();
    if (sqr >= kMinDirectionSqr) return v / std::sqrt(sqr);
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (v.sqrMagnitude() <= 1.f) return v;
  }
}

Quaternion Random::rotation() {
  // A uniform point on the unit 4-sphere is a uniform rotation.
  for (;;) {
    Quaternion q(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    const float sqr = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (sqr > 1.f || sqr < kMinDirectionSqr) continue;
    const float length = std::sqrt(sqr);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
  }
}

}  // namespace engine
