#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// An RGBA colour with byte channels. From a Color each channel is clamped to 0..1 and rounded
// to the nearest of 0..255; back to a Color it is divided by 255.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  explicit Color32(Color c);

  // 0..3 are r, g, b, a; anything else throws std::out_of_range.
  std::uint8_t& operator[](int index);
  std::uint8_t operator[](int index) const;

  constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  constexpr explicit operator Color() const { return ToColor(); }

  // Channel-wise, rounded to nearest; t clamped to 0..1.
  static Color32 Lerp(Color32 a, Color32 b, float t);
  static Color32 LerpUnclamped(Color32 a, Color32 b, float t);

  friend constexpr bool operator==(Color32, Color32) = default;
};

}  // namespace engine
