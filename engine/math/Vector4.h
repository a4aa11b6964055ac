/*
 * Defines a four-float value type whose plain arithmetic is constexpr, while the parts that need a
 * square root or a range check are ordinary functions. Components are public and start at zero,
 * with no invariant tying them together. Lengths and equality both rest on sqrMagnitude(). Vector
 * arguments are passed by value, so one may be the very object being changed, as in v.Scale(v).
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4D vector (homogeneous points, matrix columns, shader parameters).
// == is approximate: vectors closer than 1e-5 compare equal (squared distance below 1e-10).
// From Vector3/Vector2 by explicit constructors (missing parts 0); back by xyz() / xy().
struct Vector4 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  float w = 0.f;

  // An absolute length, not a relative one: (5e-6, 0, 0, 0) has a direction but still normalises
  // to zero().
  static constexpr float kNormalizeEpsilon = 1e-5f;
  static constexpr float kEqualitySqrDistance = 1e-10f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // w defaults to 0, as for a direction; pass 1 for a homogeneous point that a translation should
  // move.
  constexpr explicit Vector4(Vector3 v, float w_ = 0.f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr explicit Vector4(Vector2 v, float z_ = 0.f, float w_ = 0.f)
      : x(v.x), y(v.y), z(z_), w(w_) {}

  // A function because a static constexpr member of type Vector4 cannot be initialised while the
  // class is still incomplete.
  static constexpr Vector4 zero() { return {0.f, 0.f, 0.f, 0.f}; }
  static constexpr Vector4 one() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Vector4 positiveInfinity() {
    return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  }
  static constexpr Vector4 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity,
            Mathf::NegativeInfinity};
  }

  // 0..3 are x, y, z, w; anything else throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  constexpr Vector3 xyz() const { return {x, y, z}; }
  constexpr Vector2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Unit vector in the same direction, or zero when the magnitude is below kNormalizeEpsilon.
  Vector4 normalized() const;
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY, float newZ, float newW) {
    x = newX; y = newY; z = newZ; w = newW;
  }
  void Scale(Vector4 scale) { x *= scale.x; y *= scale.y; z *= scale.z; w *= scale.w; }

  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(Vector4 a, Vector4 b);
  // t is clamped to 0..1.
  static Vector4 Lerp(Vector4 a, Vector4 b, float t);
  // Extrapolates outside 0..1: t = 2 gives the point as far beyond b as b is from a.
  static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
  // Lands exactly on target once it is within maxDistanceDelta, so repeated calls do not
  // overshoot; a negative delta steps away from it.
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
  // Zero when onNormal is (nearly) zero.
  static Vector4 Project(Vector4 a, Vector4 onNormal);
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static Vector4 Min(Vector4 a, Vector4 b);
  static Vector4 Max(Vector4 a, Vector4 b);

  constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
  constexpr Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float d) { return {v.x * d, v.y * d, v.z * d, v.w * d}; }
constexpr Vector4 operator*(float d, Vector4 v) { return {v.x * d, v.y * d, v.z * d, v.w * d}; }
constexpr Vector4 operator/(Vector4 v, float d) { return {v.x / d, v.y / d, v.z / d, v.w / d}; }
// Divides d by each component in turn; this is not the inverse of a vector.
constexpr Vector4 operator/(float d, Vector4 v) { return {d / v.x, d / v.y, d / v.z, d / v.w}; }
// Not transitive, so unfit for hashing or grouping: with x = 0, 0.8e-5 and 1.6e-5, neighbours are
// equal (0.64e-10), but the outer two are not (2.56e-10).
constexpr bool operator==(Vector4 a, Vector4 b) {
  return (a - b).sqrMagnitude() < Vector4::kEqualitySqrDistance;
}
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

}  // namespace engine
