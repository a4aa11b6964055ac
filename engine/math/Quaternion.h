#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation in the left-handed world (x right, y up, z forward). Angles are in degrees.
// Euler angles apply Z first, then X, then Y: Euler(x, y, z) ==
// AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// A default-constructed quaternion is the identity. == tells whether two quaternions give
// the same rotation (|Dot| > 1 - 1e-6), so q and -q compare equal.
struct Quaternion {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  float w = 1.f;

  static constexpr float kEqualityDot = 1.f - 1e-6f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.f, 0.f, 0.f, 1.f}; }

  // 0..3 are x, y, z, w; anything else throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  // Angles in degrees, each in [0, 360). At pitch +-90 the roll (z) is 0 and y takes it all.
  Vector3 eulerAngles() const;
  // Unit quaternion; identity when the length is (nearly) zero.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  void Set(float newX, float newY, float newZ, float newW) {
    x = newX; y = newY; z = newZ; w = newW;
  }
  // Angle in degrees (0..360) and unit axis; the identity gives 0 and the x axis.
  void ToAngleAxis(float& angle, Vector3& axis) const;
  void SetLookRotation(Vector3 view, Vector3 up = Vector3::up()) { *this = LookRotation(view, up); }
  void SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  // Rotation by angle degrees around axis (need not be unit); a zero axis gives the identity.
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `upwards` as it can be.
  // A zero forward gives the identity; when upwards is zero or parallel to forward, the
  // shortest turn from +z to forward is used.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
  // Shortest rotation turning `from` onto `to`; identity when either is zero.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion rotation);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees (0..180) between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  // Spherical interpolation along the shorter arc; t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalized linear interpolation along the shorter arc; t clamped to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta (never past it).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  static Quaternion Normalize(Quaternion q) { return q.normalized(); }
};

// Composition: (a * b) * v == a * (b * v).
Quaternion operator*(Quaternion a, Quaternion b);
Vector3 operator*(Quaternion rotation, Vector3 point);
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace engine
