/*
 * Exact 2D integer arithmetic for values that index cells or serve as container keys. Float
 * vectors come in through the three rounding functions and go out through an explicit conversion,
 * so a change of precision is visible at the call. Equality and the std::hash specialization both
 * read x and y, which keeps them consistent for unordered containers.
 */
#pragma once

#include <cstddef>
#include <functional>

#include "engine/math/Vector2.h"

namespace engine {

// A 2D integer vector (grid cells, pixel coordinates). Equality is exact; usable as a hash key.
struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

  static constexpr Vector2Int zero() { return {0, 0}; }
  static constexpr Vector2Int one() { return {1, 1}; }
  static constexpr Vector2Int up() { return {0, 1}; }
  static constexpr Vector2Int down() { return {0, -1}; }
  static constexpr Vector2Int left() { return {-1, 0}; }
  static constexpr Vector2Int right() { return {1, 0}; }

  // 0 is x, 1 is y; anything else throws std::out_of_range.
  int& operator[](int index);
  int operator[](int index) const;

  float magnitude() const { return Distance(*this, zero()); }
  // Computed in int, so the sum has to fit: x and y both 32768 already reach 2^31, one past the
  // maximum. magnitude() works in float and does not have this limit.
  constexpr int sqrMagnitude() const { return x * x + y * y; }
  void Set(int newX, int newY) { x = newX; y = newY; }
  // Clamps each component into [min, max].
  void Clamp(Vector2Int min, Vector2Int max);
  // Explicit because large components may lose precision as floats.
  constexpr explicit operator Vector2() const {
    return {static_cast<float>(x), static_cast<float>(y)};
  }

  static float Distance(Vector2Int a, Vector2Int b);
  static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
  // Component-wise Mathf::FloorToInt / CeilToInt / RoundToInt (halves to even).
  static Vector2Int FloorToInt(Vector2 v);
  static Vector2Int CeilToInt(Vector2 v);
  static Vector2Int RoundToInt(Vector2 v);

  constexpr Vector2Int& operator+=(Vector2Int o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2Int& operator-=(Vector2Int o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2Int& operator*=(int d) { x *= d; y *= d; return *this; }

  // The defaulted comparison also supplies !=, so no separate operator is declared.
  friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2Int operator-(Vector2Int v) { return {-v.x, -v.y}; }
// Multiplies matching components, as Scale does; this is not a dot product. (2, 3) * (4, 5) is (8,
// 15).
constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2Int operator*(Vector2Int v, int d) { return {v.x * d, v.y * d}; }
constexpr Vector2Int operator*(int d, Vector2Int v) { return {v.x * d, v.y * d}; }
// Integer division, truncating towards zero.
constexpr Vector2Int operator/(Vector2Int v, int d) { return {v.x / d, v.y / d}; }

}  // namespace engine

template <>
struct std::hash<engine::Vector2Int> {
  std::size_t operator()(engine::Vector2Int v) const noexcept {
    std::size_t h = 0;
    for (int c : {v.x, v.y}) {
      // Going through unsigned keeps a negative component from being sign-extended when size_t is
      // wider. The shifts of h make the order of the components matter, so (1, 2) and (2, 1) are
      // mixed differently.
      h ^= static_cast<std::size_t>(static_cast<unsigned>(c)) + 0x9E3779B9u + (h << 6) + (h >> 2);
    }
    return h;
  }
};
