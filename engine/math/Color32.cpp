/*
 * Converts float colours to bytes and blends byte colours. Both paths end in ToByte, so they round
 * and saturate alike.
 */
#include "engine/math/Color32.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Nearest byte for a value meant to be 0..255; out-of-range values saturate, NaN gives 0.
std::uint8_t ToByte(float value) {
  // Written as a negation so that NaN, which fails every ordered comparison, also ends here
  // instead of reaching the cast.
  if (!(value > 0.f)) return 0;
  if (value >= 255.f) return 255;
  // Halves round up here: a channel of 0.5 becomes 127.5 and then 128.
  return static_cast<std::uint8_t>(std::lround(value));
}

}  // namespace

Color32::Color32(Color c)
    : r(ToByte(c.r * 255.f)), g(ToByte(c.g * 255.f)), b(ToByte(c.b * 255.f)),
      a(ToByte(c.a * 255.f)) {}

std::uint8_t& Color32::operator[](int index) {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Color32 index out of range: " + std::to_string(index));
  }
}

std::uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

Color32 Color32::Lerp(Color32 a, Color32 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(Color32 a, Color32 b, float t) {
  Color32 result;
  for (int i = 0; i < 4; ++i) {
    const float from = a[i];
    // Works in float, so a falling channel is fine: 200 to 100 at t = 0.25 gives 175. Results
    // beyond the byte range saturate.
    result[i] = ToByte(from + (static_cast<float>(b[i]) - from) * t);
  }
  return result;
}

}  // namespace engine
