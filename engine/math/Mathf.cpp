/*
 * Scalar helpers for rounding, angles, easing, damping, powers of two and 2D gradient noise.
 * Angles are in degrees, and the angle variants first reduce the difference to the shorter signed
 * turn and then work on plain numbers. No function keeps state between calls: SmoothDamp's
 * velocity belongs to the caller, and the noise reads constant tables, so equal input gives equal
 * output.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

// Saturating conversion of an integral float to int; NaN gives 0.
int ToIntSaturated(float integral) {
  if (std::isnan(integral)) return 0;
  // The bound is 2^31 because INT_MAX has no exact float. Casting a float outside int's range is
  // undefined, so both ends are cut off first; -2^31 itself fits, hence the strict test below.
  if (integral >= 2147483648.f) return INT_MAX;
  if (integral < -2147483648.f) return INT_MIN;
  return static_cast<int>(integral);
}

template <class T>
T MinOf(std::initializer_list<T> values) {
  // std::min on an empty list is undefined, so an empty list gives 0.
  return values.size() == 0 ? T{} : std::min(values);
}

template <class T>
T MaxOf(std::initializer_list<T> values) {
  return values.size() == 0 ? T{} : std::max(values);
}

// The noise's lattice hash: a shuffle of 0..255 made by a fixed xorshift sequence.
constexpr std::array<std::uint8_t, 256> MakePermutation() {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  // Must not be 0, which xorshift maps to itself. Another seed changes the whole noise pattern.
  std::uint32_t state = 0x6A5D39E1u;
  // A Fisher-Yates shuffle: entry i swaps with one from 0..i, so each byte value still occurs
  // exactly once.
  for (int i = 255; i > 0; --i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const auto j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
    std::swap(table[i], table[j]);
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kPermutation = MakePermutation();

// Eight unit gradients, 45 degrees apart.
constexpr double kDiagonal = 0.70710678118654752440;
// Corner picks an entry with hash & 7, so the table needs exactly eight.
constexpr std::array<std::array<double, 2>, 8> kGradients = {{{1.0, 0.0},
                                                              {kDiagonal, kDiagonal},
                                                              {0.0, 1.0},
                                                              {-kDiagonal, kDiagonal},
                                                              {-1.0, 0.0},
                                                              {-kDiagonal, -kDiagonal},
                                                              {0.0, -1.0},
                                                              {kDiagonal, -kDiagonal}}};

// Lattice coordinate wrapped into 0..255 (works for any finite value).
int LatticeIndex(double cell) {
  // Rounding down makes negative cells wrap as well: -1 becomes -1 + 256 = 255.
  const double wrapped = cell - 256.0 * std::floor(cell / 256.0);
  return std::clamp(static_cast<int>(wrapped), 0, 255);
}

double Corner(int ix, int iy, double dx, double dy) {
  // Chaining two lookups makes the hash depend on both coordinates. The masks wrap ix + 1 = 256
  // back to 0, so the pattern repeats every 256 cells without a seam.
  const int hash = kPermutation[(kPermutation[ix & 255] + iy) & 255];
  const auto& g = kGradients[hash & 7];
  return g[0] * dx + g[1] * dy;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join smoothly.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double Mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

float Mathf::Min(std::initializer_list<float> values) { return MinOf(values); }
int Mathf::Min(std::initializer_list<int> values) { return MinOf(values); }
float Mathf::Max(std::initializer_list<float> values) { return MaxOf(values); }
int Mathf::Max(std::initializer_list<int> values) { return MaxOf(values); }

float Mathf::Round(float f) {
  if (!std::isfinite(f)) return f;
  const float below = std::floor(f);
  const float fraction = f - below;  // exact for floats
  if (fraction < 0.5f) return below;
  if (fraction > 0.5f) return below + 1.f;
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
  return std::fmod(below, 2.f) == 0.f ? below : below + 1.f;
}

int Mathf::FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
int Mathf::CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }
int Mathf::RoundToInt(float f) { return ToIntSaturated(Round(f)); }

float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0.f;
  return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
  // Takes the short way round: 350 to 10 is Repeat(-340, 360) = 20. The result is not wrapped, so
  // t = 0.5 gives 360.
  float delta = Repeat(b - a, 360.f);
  if (delta > 180.f) delta -= 360.f;
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Lands exactly on the target instead of stepping past it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Returns target as given, not unwrapped: from 350 to 10 a maxDelta of 30 returns 10, while 5
  // gives 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.f);
  // Leaves the result above -180 and up to 180; an exact half turn stays positive.
  if (delta > 180.f) delta -= 360.f;
  return delta;
}

float Mathf::Repeat(float t, float length) {
  // The negated test also catches a NaN length.
  if (!(length > 0.f)) return 0.f;
  // Negative t wraps upwards: -30 with length 360 gives 330. The clamp absorbs rounding errors in
  // the product.
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float Mathf::PingPong(float t, float length) {
  if (!(length > 0.f)) return 0.f;
  t = Repeat(t, length * 2.f);
  // Folds the doubled period back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
  return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b) {
  // Relative for large values, with a small absolute floor near zero: around 1000 the tolerance is
  // about 0.001.
  const float tolerance = Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
  return std::fabs(b - a) < tolerance;
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.f * t * t * t + 3.f * t * t;
  return to * t + from * (1.f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // When no time passes, the velocity stays as it was.
  if (!(deltaTime > 0.f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x). It stays between 0 and 1 for positive x, so a long frame cannot make the
  // motion blow up.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits speed by pulling the target closer: at most maxSpeed * smoothTime away from current.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  // One step of a critically damped spring, solved in closed form rather than by adding up forces.
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the original target.
  if ((originalTarget - current > 0.f) == (output > originalTarget)) {
    // The test above also holds when both sides are false, which is the downward case: target not
    // above current, output at or below target.
    output = originalTarget;
    currentVelocity = 0.f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity,
                             float smoothTime, float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int Mathf::NextPowerOfTwo(int value) {
  // 2^30 is the largest power of two an int can hold.
  if (value < 1 || value > (1 << 30)) return 0;
  return static_cast<int>(std::bit_ceil(static_cast<unsigned>(value)));
}

int Mathf::ClosestPowerOfTwo(int value) {
  if (value < 1) return 0;
  const auto below = static_cast<int>(std::bit_floor(static_cast<unsigned>(value)));
  // Returning at 2^30 keeps the doubling below from overflowing.
  if (below == value || below == (1 << 30)) return below;
  const int above = below * 2;
  // Ties go up: 6 is equally far from 4 and 8 and gives 8.
  return value - below < above - value ? below : above;
}

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const double cellX = std::floor(static_cast<double>(x));
  const double cellY = std::floor(static_cast<double>(y));
  const double dx = x - cellX;
  const double dy = y - cellY;
  const int ix = LatticeIndex(cellX);
  const int iy = LatticeIndex(cellY);
  const double u = Fade(dx);
  const double v = Fade(dy);
  const double bottom = Mix(Corner(ix, iy, dx, dy), Corner(ix + 1, iy, dx - 1.0, dy), u);
  const double top =
      Mix(Corner(ix, iy + 1, dx, dy - 1.0), Corner(ix + 1, iy + 1, dx - 1.0, dy - 1.0), u);
  // With unit gradients the raw value stays within +-sqrt(1/2).
  const double raw = Mix(bottom, top, v);
  // Scaling by sqrt(1/2) maps the raw range to -0.5..0.5, and the offset moves it to 0..1. At
  // whole coordinates the raw value is 0, so the result there is 0.5.
  return Clamp01(static_cast<float>(0.5 + raw * kDiagonal));
}

}  // namespace engine
