/*
 * Creates, composes and interpolates rotations stored as four floats, and converts them to and
 * from angles, axes and look directions. The angle readouts and the blends normalize, while the
 * product and the vector rotation use the components as given. The look builder makes an
 * orthonormal basis and turns it into a quaternion, falling back to the shortest-turn builder when
 * the up direction gives no usable side. Since q and -q are the same rotation, blends flip one
 * operand when needed and equality takes the absolute dot.
 */
#include "engine/math/Quaternion.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr double kRadToDeg = 57.295779513082320876798;

// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const auto result = static_cast<float>(wrapped);
  // A tiny negative angle such as -1e-9 wraps to just under 360 in double but rounds to 360 as a
  // float; returning 0 keeps the upper end excluded.
  return result >= 360.f ? 0.f : result;
}

// Rotation from an orthonormal basis (the columns of a rotation matrix).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  const float m00 = right.x, m10 = right.y, m20 = right.z;
  const float m01 = up.x, m11 = up.y, m21 = up.z;
  const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times one component, chosen so that it is not close to zero. Here
  // s is 4w: the identity has trace 3, so s is 4 and w is 1. The other branches use the largest of
  // x, y and z; a half turn about x has diagonal 1, -1, -1, giving s = 4 and x = 1.
  if (trace > 0.f) {
    const float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Sum(Quaternion a, Quaternion b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

}  // namespace

float& Quaternion::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Quaternion index out of range: " + std::to_string(index));
  }
}

float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // The rotation matrix entries the Y * X * Z order needs.
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  // m10 and m11 are the sine and cosine of roll, each times the cosine of pitch, so this root is
  // that cosine's magnitude. Pitch therefore lies in -90..90 before wrapping, and -30 is reported
  // as 330.
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  const double pitch = std::atan2(-m12, cosX);
  double yaw = 0.0;
  double roll = 0.0;
  // Near the poles the entries used here all shrink towards zero, and their ratios would be
  // rounding noise.
  if (cosX > 1e-6) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; give it all to yaw.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    yaw = std::atan2(-m20, m00);
  }
  return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg),
          WrapDegrees(roll * kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  // The negated comparison sends a NaN length to the identity too.
  if (!(length > 1e-6f)) return identity();
  return Scaled(*this, 1.f / length);
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = normalized();
  // Negating all four components keeps the rotation but brings the angle down to at most 180: 270
  // degrees about up comes out as 90 about down.
  if (q.w < 0.f) q = Scaled(q, -1.f);
  const Vector3 imaginary{q.x, q.y, q.z};
  const float sinHalf = imaginary.magnitude();
  // With almost no imaginary part there is no axis to recover, and the division below would blow
  // up.
  if (sinHalf < 1e-7f) {
    angle = 0.f;
    axis = Vector3::right();
    return;
  }
  angle = 2.f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
  axis = imaginary / sinHalf;
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The product of the yaw, pitch and roll half-angle quaternions, expanded.
  constexpr double kHalfDegToRad = 3.14159265358979323846 / 360.0;
  // Half angles, because a quaternion holds the sine and cosine of half the turn. For y = 90
  // alone, cy and sy are 0.7071 and the result is (0, 0.7071, 0, 0.7071).
  const double cx = std::cos(x * kHalfDegToRad), sx = std::sin(x * kHalfDegToRad);
  const double cy = std::cos(y * kHalfDegToRad), sy = std::sin(y * kHalfDegToRad);
  const double cz = std::cos(z * kHalfDegToRad), sz = std::sin(z * kHalfDegToRad);
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const Vector3 unit = axis.normalized();
  if (unit == Vector3::zero()) return identity();
  const float half = angle * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  const Vector3 side = Vector3::Cross(upwards, f);
  const float sideLength = side.magnitude();
  // As f is a unit vector, the side's length is that of upwards times the sine of the angle
  // between them. Scaling the limit by upwards makes the test depend on the angle alone, and a
  // zero upwards also falls back.
  if (!(sideLength > 1e-6f * upwards.magnitude())) return FromToRotation(Vector3::forward(), f);
  const Vector3 right = side / sideLength;
  // f and right are perpendicular unit vectors, so their cross product needs no normalizing. The
  // operand order matters: z cross x gives +y.
  return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  const float d = Vector3::Dot(a, b);
  // Close to opposite, both the cross product and 1 + d vanish, so the general formula below has
  // no axis left to normalize.
  if (d < -0.999999f) {
    // Opposite: half a turn around any axis perpendicular to from.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // When from lies along x, the first cross product is nearly zero, and crossing with up gives a
    // usable axis instead.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    axis.Normalize();
    return {axis.x, axis.y, axis.z, 0.f};
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product and 1 + d are the sine and cosine of the half angle, both scaled by twice
  // that cosine, so normalizing halves the angle without trigonometry. Perpendicular inputs give d
  // = 0 and w = 0.7071, a 90 degree turn.
  return Quaternion(c.x, c.y, c.z, 1.f + d).normalized();
}

Quaternion Quaternion::Inverse(Quaternion rotation) {
  const float sqrLength = Dot(rotation, rotation);
  const Quaternion conjugate{-rotation.x, -rotation.y, -rotation.z, rotation.w};
  // Dividing by the squared length makes this a true inverse for non-unit input as well: length 2
  // gives length 0.5. A zero quaternion skips the division.
  return sqrLength > 0.f ? Scaled(conjugate, 1.f / sqrLength) : conjugate;
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const Quaternion relative = Inverse(a.normalized()) * b.normalized();
  const float sinHalf = Vector3(relative.x, relative.y, relative.z).magnitude();
  // The absolute w measures the shorter way round, so q and -q are 0 degrees apart.
  return 2.f * std::atan2(sinHalf, std::fabs(relative.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.normalized();
  b = b.normalized();
  float d = Dot(a, b);
  // A negative dot means b's other sign is nearer; flipping it keeps the blend on the shorter arc.
  if (d < 0.f) {
    b = Scaled(b, -1.f);
    d = -d;
  }
  // Rotations less than about 3.6 degrees apart are blended linearly, since sinTheta would be too
  // close to zero to divide by.
  if (d > 0.9995f) return LerpUnclamped(a, b, t);
  const float theta = std::acos(Mathf::Min(d, 1.f));
  const float sinTheta = std::sin(theta);
  // The two weights keep the turning speed constant in t. At t = 0.5 with theta at 60 degrees,
  // both are 0.5 / 0.866 = 0.577.
  const float wa = std::sin((1.f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Sum(Scaled(a, wa), Scaled(b, wb)).normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.f) b = Scaled(b, -1.f);
  return Sum(Scaled(a, 1.f - t), Scaled(b, t)).normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Guards the division below when there is nothing left to turn.
  if (angle == 0.f) return to;
  // The cap at 1 prevents overshoot. With 90 degrees to go and a limit of 30, t is 1/3.
  return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegreesDelta / angle));
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion rotation, Vector3 point) {
  // Equals rotation * point * inverse for a unit quaternion, reduced to two cross products. For 90
  // degrees about up and point (0, 0, 1), t is (1.414, 0, 0), and the sum gives (1, 0, 0).
  const Vector3 u{rotation.x, rotation.y, rotation.z};
  const Vector3 t = 2.f * Vector3::Cross(u, point);
  return point + rotation.w * t + Vector3::Cross(u, t);
}

bool operator==(Quaternion a, Quaternion b) {
  // For unit quaternions the dot is the cosine of half the angle between them, so rotations within
  // about 0.16 degrees count as equal.
  return std::fabs(Quaternion::Dot(a, b)) > Quaternion::kEqualityDot;
}

}  // namespace engine
