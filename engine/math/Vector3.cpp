/*
 * Geometry on 3D float vectors, from interpolation and projection to damped following and turning
 * one direction into another. Most functions are pure; SmoothDamp carries its state in the
 * caller's velocity reference. RotateTowards ties the others together: it takes the angle from
 * Angle, the axis from Cross or a fallback perpendicular, and falls back to MoveTowards when a
 * direction is undefined.
 */
#include "engine/math/Vector3.h"

#include <stdexcept>
#include <string>

namespace engine {

float& Vector3::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw std::out_of_range("Vector3 index out of range: " + std::to_string(index));
  }
}

// Shares the range check of the non-const overload; the cast is harmless because the element is
// only read.
float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  return length > kNormalizeEpsilon ? *this / length : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  if (sqrDistance == 0.f ||
      (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
  if (vector.sqrMagnitude() <= maxLength * maxLength) return vector;
  return vector.normalized() * maxLength;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  // Below this the directions are noise.
  if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-30f) return 0.f;
  // The cross product's length and the dot product carry the same length factor, which cancels in
  // atan2. This form also stays accurate near 0 and 180 degrees, where acos of the dot product
  // loses precision.
  return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // The axis only picks the sign, so its length does not matter. From forward to right the cross
  // product is up, giving +90 about up and -90 about down.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
  const float sqrLength = onNormal.sqrMagnitude();
  if (sqrLength < 1e-15f) return zero();
  return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
  // What remains is perpendicular to the normal. A near-zero normal projects to zero, so the
  // vector comes back unchanged.
  return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
  return inDirection - 2.f * Dot(inNormal, inDirection) * inNormal;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.f)) return current;
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x): at x = 1 it gives about 0.3683 against 0.3679. It stays between 0 and 1
  // for positive x, so long frames do not make the spring diverge.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  // Moves the working target to match the clamped lag; the real one is kept for the overshoot
  // test.
  target = current - change;
  // Needs the incoming velocity, so it comes before currentVelocity is overwritten.
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Never overshoot the original target.
  if (Dot(originalTarget - current, output - originalTarget) > 0.f) {
    // A positive dot product means the output lies beyond the target. Clearing the velocity lets
    // the next call start from rest.
    output = originalTarget;
    currentVelocity = zero();
  }
  return output;
}

namespace {

// Some unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
  Vector3 axis = Vector3::Cross(v, Vector3::right());
  // The cross product with right vanishes when v is nearly parallel to it; up is then far from
  // parallel.
  if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(v, Vector3::up());
  return axis.normalized();
}

// Rotates v by angle radians around the unit axis.
Vector3 RotateAround(Vector3 v, Vector3 axis, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // Rodrigues' rotation formula; it holds only for an axis of unit length.
  return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.f - c));
}

}  // namespace

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float fromLength = current.magnitude();
  const float toLength = target.magnitude();
  if (fromLength <= kNormalizeEpsilon || toLength <= kNormalizeEpsilon) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  const Vector3 fromDir = current / fromLength;
  const Vector3 toDir = target / toLength;
  const float angle = Angle(fromDir, toDir) * Mathf::Deg2Rad;
  // Turning around this axis by a positive angle leads from current to target. It vanishes when
  // the two are parallel or exactly opposite, where any perpendicular serves.
  Vector3 axis = Cross(fromDir, toDir);
  axis = axis.sqrMagnitude() > 1e-12f ? axis.normalized() : AnyPerpendicular(fromDir);
  // A negative step turns away, but never beyond the opposite direction.
  const float step = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
  // Using toDir directly on the last step lands on the target direction without rounding error
  // from the rotation.
  const Vector3 direction = step >= angle ? toDir : RotateAround(fromDir, axis, step).normalized();
  // Length changes independently of the turn: from length 2 to 4 with a delta of 1, the result has
  // length 3 whatever the angle.
  return direction * Mathf::MoveTowards(fromLength, toLength, maxMagnitudeDelta);
}

}  // namespace engine
