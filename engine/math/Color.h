/*
 * A four-channel float colour as a plain value type, usable in constant expressions except for
 * indexing and blending. Arithmetic treats alpha like the other channels and clamps nothing. The
 * binary operators work on a by-value copy of an operand and reuse the compound ones, so a change
 * to a compound operator changes both.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

// A linear RGBA colour with float channels, normally 0..1 (arithmetic may leave that range).
// == is approximate, like Vector4. Byte colours: Color32.
struct Color {
  float r = 0.f;
  float g = 0.f;
  float b = 0.f;
  float a = 0.f;

  // Gives transparent black, the same as clear(), whereas the constructor below defaults alpha to
  // 1.
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  // Explicit, so a vector does not silently turn into a colour. ToVector4 is the inverse.
  constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
  static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
  static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
  // The engine's warm yellow (255, 235, 4), not pure (1, 1, 0).
  static constexpr Color yellow() { return {1.f, 235.f / 255.f, 4.f / 255.f, 1.f}; }
  static constexpr Color cyan() { return {0.f, 1.f, 1.f, 1.f}; }
  static constexpr Color magenta() { return {1.f, 0.f, 1.f, 1.f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }

  // 0..3 are r, g, b, a; anything else throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  // Perceived brightness (0.299 r + 0.587 g + 0.114 b).
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is left out, so values above 1 here tell that the visible channels exceed the normal
  // range.
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

  // t is clamped to 0..1.
  static Color Lerp(Color a, Color b, float t);
  // A t outside 0..1 extrapolates: a channel going from 0.2 to 0.6 reaches 1.0 at t = 2.
  static Color LerpUnclamped(Color a, Color b, float t);

  // Adding two opaque colours gives alpha 2, not 1.
  constexpr Color& operator+=(Color o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
  constexpr Color& operator-=(Color o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
  constexpr Color& operator*=(Color o) { r *= o.r; g *= o.g; b *= o.b; a *= o.a; return *this; }
  // Scales alpha too: halving an opaque colour also makes it half transparent.
  constexpr Color& operator*=(float d) { r *= d; g *= d; b *= d; a *= d; return *this; }
  constexpr Color& operator/=(float d) { r /= d; g /= d; b /= d; a /= d; return *this; }
};

constexpr Color operator+(Color x, Color y) { return x += y; }
constexpr Color operator-(Color x, Color y) { return x -= y; }
// Channel-wise product (tinting).
constexpr Color operator*(Color x, Color y) { return x *= y; }
constexpr Color operator*(Color c, float d) { return c *= d; }
constexpr Color operator*(float d, Color c) { return c *= d; }
constexpr Color operator/(Color c, float d) { return c /= d; }
// The tolerance comes from Vector4's ==, so equal colours may still differ slightly in their
// channels.
constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

}  // namespace engine
