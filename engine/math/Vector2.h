#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// A 2D vector or point. == is approximate: vectors closer than 1e-5 compare equal
// (squared distance below 1e-10). Conversion to and from Vector3 is explicit:
// Vector3(v2, z) and Vector3::xy().
struct Vector2 {
  float x = 0.f;
  float y = 0.f;

  // Below this magnitude a vector normalizes to zero.
  static constexpr float kNormalizeEpsilon = 1e-5f;
  // Squared distance under which two vectors are equal.
  static constexpr float kEqualitySqrDistance = 1e-10f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.f, 0.f}; }
  static constexpr Vector2 one() { return {1.f, 1.f}; }
  static constexpr Vector2 up() { return {0.f, 1.f}; }
  static constexpr Vector2 down() { return {0.f, -1.f}; }
  static constexpr Vector2 left() { return {-1.f, 0.f}; }
  static constexpr Vector2 right() { return {1.f, 0.f}; }
  static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector2 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // 0 is x, 1 is y; anything else throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Unit vector in the same direction, or zero when the magnitude is below kNormalizeEpsilon.
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY) { x = newX; y = newY; }
  void Scale(Vector2 scale) { x *= scale.x; y *= scale.y; }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  // t is clamped to 0..1.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to);
  // Angle in degrees, positive when `to` is counter-clockwise of `from`.
  static float SignedAngle(Vector2 from, Vector2 to);
  static Vector2 Project(Vector2 vector, Vector2 onNormal);
  static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
  // Rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 direction) { return {-direction.y, direction.x}; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Min(Vector2 a, Vector2 b);
  static Vector2 Max(Vector2 a, Vector2 b);
  // Critically damped spring; maxSpeed may be Mathf::Infinity. deltaTime <= 0 changes nothing.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);

  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
  constexpr Vector2& operator/=(float d) { x /= d; y /= d; return *this; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
// Component-wise product and quotient.
constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(Vector2 v, float d) { return {v.x * d, v.y * d}; }
constexpr Vector2 operator*(float d, Vector2 v) { return {v.x * d, v.y * d}; }
constexpr Vector2 operator/(Vector2 v, float d) { return {v.x / d, v.y / d}; }
constexpr Vector2 operator/(float d, Vector2 v) { return {d / v.x, d / v.y}; }
constexpr bool operator==(Vector2 a, Vector2 b) {
  return (a - b).sqrMagnitude() < Vector2::kEqualitySqrDistance;
}
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

}  // namespace engine
