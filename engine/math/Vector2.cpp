/*
 * Geometry on 2D float vectors: interpolation, stepping towards a target, angles, projection and
 * damped following. The functions take vectors by value and return new ones; SmoothDamp alone also
 * writes to an argument, the velocity that the caller must keep between calls. Length comparisons
 * are done on squared values where possible, and near-zero lengths are caught before a division.
 */
#include "engine/math/Vector2.h"

#include <stdexcept>
#include <string>

namespace engine {

float& Vector2::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw std::out_of_range("Vector2 index out of range: " + std::to_string(index));
  }
}

float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::normalized() const {
  const float length = magnitude();
  return length > kNormalizeEpsilon ? *this / length : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  // The zero test also guards the division below. A negative delta skips the distance check, so
  // the point moves away from the target.
  if (sqrDistance == 0.f ||
      (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
  if (vector.sqrMagnitude() <= maxLength * maxLength) return vector;
  return vector.normalized() * maxLength;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  // Below this the directions are noise.
  if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-30f) return 0.f;
  const float cross = from.x * to.y - from.y * to.x;
  // Both arguments scale with the two lengths, so neither vector needs normalizing: (1, 0) and (0,
  // 2) give atan2(2, 0), which is 90 degrees.
  return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Project(Vector2 vector, Vector2 onNormal) {
  const float sqrLength = onNormal.sqrMagnitude();
  if (sqrLength < 1e-15f) return zero();
  // Dividing by the squared length lets onNormal have any length: (3, 4) onto (2, 0) is (2, 0) * 6
  // / 4 = (3, 0).
  return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
  // Expects a unit normal; (1, -1) off (0, 1) gives (1, 1).
  return inDirection - 2.f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }

Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // Written as a negation so that a NaN deltaTime also returns here.
  if (!(deltaTime > 0.f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector2 originalTarget = target;
  // Limits the lag the spring sees: maxSpeed 10 and smoothTime 0.5 allow at most 5 units.
  const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector2 output = target + (change + temp) * decay;
  // Never overshoot the original target.
  if (Dot(originalTarget - current, output - originalTarget) > 0.f) {
    output = originalTarget;
    currentVelocity = zero();
  }
  return output;
}

}  // namespace engine
