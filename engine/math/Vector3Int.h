/*
 * Exact 3D integer arithmetic for grid positions, mostly constexpr and inline. Conversion from
 * Vector3 goes through a named rounding function and conversion back must be written out, so
 * neither happens by accident. Equality and the std::hash specialization cover the same three
 * components, so equal vectors hash alike in unordered containers.
 */
#pragma once

#include <cstddef>
#include <functional>

#include "engine/math/Vector3.h"

namespace engine {

// A 3D integer vector (grid cells). Equality is exact; usable as a hash key.
struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  constexpr Vector3Int() = default;
  // With z defaulting to 0, a two-component list such as {3, 4} yields (3, 4, 0).
  constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3Int zero() { return {0, 0, 0}; }
  static constexpr Vector3Int one() { return {1, 1, 1}; }
  static constexpr Vector3Int up() { return {0, 1, 0}; }
  static constexpr Vector3Int down() { return {0, -1, 0}; }
  static constexpr Vector3Int left() { return {-1, 0, 0}; }
  static constexpr Vector3Int right() { return {1, 0, 0}; }
  static constexpr Vector3Int forward() { return {0, 0, 1}; }
  static constexpr Vector3Int back() { return {0, 0, -1}; }

  // 0 is x, 1 is y, 2 is z; anything else throws std::out_of_range.
  int& operator[](int index);
  int operator[](int index) const;

  // Measured through Distance, so the squares are summed in float and large components do not
  // overflow.
  float magnitude() const { return Distance(*this, zero()); }
  // The int sum must not overflow: three components of 26754 still fit, three of 26755 do not.
  constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
  void Set(int newX, int newY, int newZ) { x = newX; y = newY; z = newZ; }
  // Clamps each component into [min, max].
  void Clamp(Vector3Int min, Vector3Int max);
  // Must be requested with a cast; magnitudes above 2^24 may round to a nearby float.
  constexpr explicit operator Vector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }

  static float Distance(Vector3Int a, Vector3Int b);
  static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Component-wise Mathf::FloorToInt / CeilToInt / RoundToInt (halves to even).
  static Vector3Int FloorToInt(Vector3 v);
  static Vector3Int CeilToInt(Vector3 v);
  static Vector3Int RoundToInt(Vector3 v);

  constexpr Vector3Int& operator+=(Vector3Int o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3Int& operator-=(Vector3Int o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3Int& operator*=(int d) { x *= d; y *= d; z *= d; return *this; }

  // Compares x, y and z exactly, unlike the approximate == of Vector3, which is what makes this
  // type usable as a key.
  friend constexpr bool operator==(Vector3Int, Vector3Int) = default;
};

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3Int operator-(Vector3Int v) { return {-v.x, -v.y, -v.z}; }
// Component-wise like Scale, neither dot nor cross product: (1, 2, 3) * (4, 5, 6) is (4, 10, 18).
constexpr Vector3Int operator*(Vector3Int a, Vector3Int b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vector3Int operator*(Vector3Int v, int d) { return {v.x * d, v.y * d, v.z * d}; }
constexpr Vector3Int operator*(int d, Vector3Int v) { return {v.x * d, v.y * d, v.z * d}; }
// Integer division, truncating towards zero.
constexpr Vector3Int operator/(Vector3Int v, int d) { return {v.x / d, v.y / d, v.z / d}; }

}  // namespace engine

// Specialized at global scope because a std template cannot be specialized from inside namespace
// engine. Unordered containers then find it without a hasher argument.
template <>
struct std::hash<engine::Vector3Int> {
  std::size_t operator()(engine::Vector3Int v) const noexcept {
    std::size_t h = 0;
    for (int c : {v.x, v.y, v.z}) {
      // Each round folds one component into the hash so far. The added constant makes a zero
      // component change h too: the first round of (0, 0, 0) already leaves 0x9E3779B9. A field
      // added to the struct would belong in this loop as well, or vectors differing just there
      // would collide.
      h ^= static_cast<std::size_t>(static_cast<unsigned>(c)) + 0x9E3779B9u + (h << 6) + (h >> 2);
    }
    return h;
  }
};
