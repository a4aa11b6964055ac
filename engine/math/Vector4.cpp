/*
 * Supplies the out-of-line Vector4 operations, which combine the header's operators and inline
 * helpers and handle degenerate lengths before dividing by them.
 */
#include "engine/math/Vector4.h"

#include <stdexcept>
#include <string>

namespace engine {

float& Vector4::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Vector4 index out of range: " + std::to_string(index));
  }
}

// Reuses the checked switch; the non-const overload writes nothing, and its reference is copied to
// a float before returning.
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

Vector4 Vector4::normalized() const {
  const float length = magnitude();
  return length > kNormalizeEpsilon ? *this / length : zero();
}

float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  const Vector4 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  // The zero test keeps the division below from running on length 0. A negative delta skips the
  // arrival test and moves away from target. From the origin towards (3, 4, 0, 0) with delta 2, 25
  // > 4, so the result is (1.2, 1.6, 0, 0).
  if (sqrDistance == 0.f ||
      (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 a, Vector4 onNormal) {
  const float sqrLength = onNormal.sqrMagnitude();
  // The squared length is tested, so an onNormal shorter than about 3.2e-8 projects to zero.
  if (sqrLength < 1e-15f) return zero();
  return onNormal * (Dot(a, onNormal) / sqrLength);
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

}  // namespace engine
