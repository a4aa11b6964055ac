/*
 * Fixes the rotation conventions of Quaternion and checks the rest against them. Single-axis turns
 * are compared with vectors worked out by hand; Euler angles, look rotations and interpolation are
 * then compared with products or results of AngleAxis. A rotation has two quaternions of opposite
 * sign and can have several Euler triples, so the checks compare rotations, rotated vectors or
 * wrapped angles where the raw numbers may differ. Degenerate input such as zero vectors, opposite
 * directions and straight up or down has its own cases.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

struct RotateCase {
  Quaternion rotation;
  Vector3 input, expected;
};

TEST(QuaternionRotate, RotatesVectorsAsWorkedOutByHand) {
  // A turn of 120 degrees about (1, 1, 1) cycles the axes x to y to z to x, so right becomes up
  // and (0, 0, 5) becomes (5, 0, 0). The axis length must not matter, hence the axes of 2 and 0.1.
  // A zero axis gives no rotation.
  const RotateCase cases[] = {
      // Yaw to the right, pitch down, roll to the left: the left-handed conventions.
      {Quaternion::AngleAxis(90.f, Vector3::up()), Vector3::forward(), Vector3::right()},
      {Quaternion::AngleAxis(90.f, Vector3::right()), Vector3::forward(), Vector3::down()},
      {Quaternion::AngleAxis(90.f, Vector3::forward()), Vector3::up(), Vector3::left()},
      {Quaternion::AngleAxis(-90.f, Vector3::up()), Vector3::right(), Vector3::forward()},
      {Quaternion::AngleAxis(180.f, Vector3::up()), Vector3(1.f, 2.f, 3.f), Vector3(-1.f, 2.f, -3.f)},
      {Quaternion::AngleAxis(120.f, Vector3(1.f, 1.f, 1.f)), Vector3::right(), Vector3::up()},
      {Quaternion::AngleAxis(120.f, Vector3(2.f, 2.f, 2.f)), Vector3(0.f, 0.f, 5.f),
       Vector3(5.f, 0.f, 0.f)},
      {Quaternion::AngleAxis(45.f, Vector3::up() * 0.1f), Vector3::forward() * 2.f,
       Vector3(1.41421356f, 0.f, 1.41421356f)},
      {Quaternion::identity(), Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.f)},
      {Quaternion::AngleAxis(30.f, Vector3::zero()), Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.f)},
  };
  for (const auto& c : cases) {
    EXPECT_VEC_NEAR(c.rotation * c.input, c.expected, 1e-5f);
  }
}

// The two orders send forward to different axes, so a swapped product cannot pass both checks.
TEST(QuaternionRotate, CompositionAppliesTheRightOperandFirst) {
  const Quaternion yaw = Quaternion::AngleAxis(90.f, Vector3::up());
  const Quaternion pitch = Quaternion::AngleAxis(90.f, Vector3::right());
  // Pitch first: forward -> down, then yaw leaves down alone.
  EXPECT_VEC_NEAR((yaw * pitch) * Vector3::forward(), Vector3::down(), 1e-6f);
  // Yaw first: forward -> right, then pitch about x leaves right alone.
  EXPECT_VEC_NEAR((pitch * yaw) * Vector3::forward(), Vector3::right(), 1e-6f);
  // A vector off every axis catches errors that symmetric input would hide.
  const Vector3 v(0.3f, -2.f, 1.5f);
  EXPECT_VEC_NEAR((yaw * pitch) * v, yaw * (pitch * v), 1e-5f);
}

TEST(QuaternionEuler, AppliesZThenXThenY) {
  // Each of these gives a different answer under any other order.
  EXPECT_VEC_NEAR(Quaternion::Euler(90.f, 90.f, 0.f) * Vector3::forward(), Vector3::down(), 1e-6f);
  // Roll takes up to left, then yaw takes left to forward.
  EXPECT_VEC_NEAR(Quaternion::Euler(0.f, 90.f, 90.f) * Vector3::up(), Vector3::forward(), 1e-6f);
  // Roll takes right to up, then pitch takes up to forward.
  EXPECT_VEC_NEAR(Quaternion::Euler(90.f, 0.f, 90.f) * Vector3::right(), Vector3::forward(), 1e-6f);
}

TEST(QuaternionEuler, EqualsTheProductOfAxisRotations) {
  const Vector3 angles[] = {{10.f, 20.f, 30.f},   {-45.f, 170.f, 95.f}, {90.f, 0.f, 45.f},
                            {300.f, 720.f, -15.f}, {0.f, 0.f, 0.f},     {179.f, -179.f, 1.f}};
  for (const Vector3& e : angles) {
    // The rightmost factor acts first, so z, x, y order is written y * x * z. The table includes
    // angles beyond one turn, such as 720, and both overloads must agree.
    const Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                Quaternion::AngleAxis(e.x, Vector3::right()) *
                                Quaternion::AngleAxis(e.z, Vector3::forward());
    EXPECT_SAME_ROTATION(Quaternion::Euler(e), expected);
    EXPECT_SAME_ROTATION(Quaternion::Euler(e.x, e.y, e.z), expected);
  }
}

TEST(QuaternionEuler, EulerAnglesRoundTripInRange) {
  // Every pitch here lies within 90 degrees of level (300 is -60 and 271 is -89). Inside that band
  // a rotation has one Euler triple, so the input itself can be expected back.
  const Vector3 angles[] = {{10.f, 20.f, 30.f},  {80.f, 200.f, 350.f}, {300.f, 45.f, 10.f},
                            {0.f, 0.f, 0.f},     {0.f, 359.f, 0.f},   {45.f, 0.f, 0.f},
                            {89.f, 10.f, 20.f},  {271.f, 300.f, 5.f}, {0.f, 0.f, 180.f}};
  for (const Vector3& e : angles) {
    const Vector3 back = Quaternion::Euler(e).eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
      // DeltaAngle treats 359.999 and 0 as neighbours, which a plain subtraction would not.
      EXPECT_NEAR(Mathf::DeltaAngle(back[axis], e[axis]), 0.f, 2e-3f)
          << ::testing::PrintToString(e) << " gave " << ::testing::PrintToString(back);
    }
  }
  // Negative angles come back with 360 added, so -10 reads as 350.
  const Vector3 negative = Quaternion::Euler(-10.f, -20.f, -30.f).eulerAngles();
  EXPECT_VEC_NEAR(negative, Vector3(350.f, 340.f, 330.f), 2e-3f);
}

TEST(QuaternionEuler, EulerAnglesStayInRangeAndRebuildTheRotation) {
  // Pitch beyond 90 and straight up/down have other equivalent triples; the rotation must match.
  const Vector3 angles[] = {{120.f, 0.f, 0.f}, {90.f, 30.f, 20.f}, {-90.f, 45.f, 10.f},
                            {200.f, 10.f, 10.f}, {360.f, -0.0001f, 0.f}};
  for (const Vector3& e : angles) {
    const Quaternion q = Quaternion::Euler(e);
    const Vector3 back = q.eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(back[axis], 0.f);
      EXPECT_LT(back[axis], 360.f);
    }
    EXPECT_SAME_ROTATION(Quaternion::Euler(back), q);
  }
  // At pitch 90, yaw and roll turn about the same line and only their difference counts: (90, 30,
  // 20) equals (90, 10, 0). The expected reading puts the whole turn in yaw and leaves roll at 0.
  EXPECT_VEC_NEAR(Quaternion::Euler(90.f, 30.f, 0.f).eulerAngles(), Vector3(90.f, 30.f, 0.f), 2e-3f);
}

// Neither vector has to be unit length, and up is a hint that need not be perpendicular to
// forward.
struct LookCase {
  Vector3 forward, up;
};

TEST(QuaternionLookRotation, PointsForwardAndKeepsUpInTheirPlane) {
  const LookCase cases[] = {
      {Vector3::forward(), Vector3::up()},       {Vector3::right(), Vector3::up()},
      {Vector3::back(), Vector3::up()},          {Vector3(1.f, 2.f, 3.f), Vector3::up()},
      {Vector3(0.f, -1.f, 0.1f), Vector3::up()}, {Vector3::forward() * 5.f, Vector3::right()},
      {Vector3(-3.f, 0.5f, -2.f), Vector3(0.2f, 1.f, -0.3f) * 4.f},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    const Vector3 f = c.forward.normalized();
    EXPECT_VEC_NEAR(q * Vector3::forward(), f, 1e-5f);
    const Vector3 up = q * Vector3::up();
    // Cross(up, forward) is the sideways axis. Having no component along it keeps the resulting up
    // in the plane of forward and the hint.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, f).normalized()), 0.f, 1e-5f);
    // The plane alone would also accept an upside-down result; the sign rules that out.
    EXPECT_GT(Vector3::Dot(up, c.up), 0.f);
    EXPECT_NEAR(Vector3::Dot(up, f), 0.f, 1e-5f);
  }
}

TEST(QuaternionLookRotation, KnownRotationsAndDegenerateInputs) {
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::right()),
                       Quaternion::AngleAxis(90.f, Vector3::up()));
  // A roll of +90 takes up to left, so bringing up onto right needs -90.
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                       Quaternion::AngleAxis(-90.f, Vector3::forward()));
  // With no direction to face, the result must be exactly the identity, hence the comparisons
  // without tolerance.
  const Quaternion none = Quaternion::LookRotation(Vector3::zero());
  EXPECT_EQ(none.x, 0.f);
  EXPECT_EQ(none.y, 0.f);
  EXPECT_EQ(none.z, 0.f);
  EXPECT_EQ(none.w, 1.f);
  // A length of 1e-7 counts as zero. Were it normalized, the result would be the 90 degree yaw
  // expected for right above.
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3(1e-7f, 0.f, 0.f)), Quaternion::identity());
  // Straight up or down: forward still lands on it, with the pitch as the only turn.
  const Quaternion up = Quaternion::LookRotation(Vector3::up());
  EXPECT_VEC_NEAR(up * Vector3::forward(), Vector3::up(), 1e-6f);
  // Positive pitch turns forward downward, so looking up is -90, reported as 270. The default up
  // hint is parallel to forward here, so their cross product gives no sideways axis.
  EXPECT_VEC_NEAR(up.eulerAngles(), Vector3(270.f, 0.f, 0.f), 1e-3f);
  const Quaternion down = Quaternion::LookRotation(Vector3::down() * 2.f);
  EXPECT_VEC_NEAR(down.eulerAngles(), Vector3(90.f, 0.f, 0.f), 1e-3f);
  // A zero up vector falls back the same way.
  EXPECT_VEC_NEAR(Quaternion::LookRotation(Vector3::left(), Vector3::zero()) * Vector3::forward(),
                  Vector3::left(), 1e-6f);
}

struct FromToCase {
  Vector3 from, to;
};

TEST(QuaternionFromTo, TurnsFromOntoTo) {
  // Several rows point in opposite directions. Their cross product is zero, so a perpendicular
  // axis must be chosen some other way; either choice passes, because the checks below do not look
  // at the axis.
  const FromToCase cases[] = {
      {Vector3::forward(), Vector3::right()},     {Vector3::up(), Vector3(1.f, 1.f, 0.f)},
      {Vector3(2.f, 0.f, 0.f), Vector3::left()},  {Vector3::forward(), Vector3::back()},
      {Vector3::up(), Vector3::down() * 3.f},     {Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.f)},
      {Vector3(0.3f, -0.2f, 0.9f), Vector3(-0.5f, 0.7f, 0.1f)},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_VEC_NEAR(q * c.from.normalized(), c.to.normalized(), 1e-5f);
    // Many rotations take one vector onto another, differing by a twist about the target.
    // Requiring the angle between the vectors selects the shortest one.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
  }
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()),
                       Quaternion::identity());
}

TEST(QuaternionAlgebra, InverseUndoesAndEqualityIgnoresSign) {
  const Quaternion q = Quaternion::Euler(30.f, -70.f, 200.f);
  EXPECT_SAME_ROTATION(q * Quaternion::Inverse(q), Quaternion::identity());
  const Vector3 v(1.f, -2.f, 0.5f);
  EXPECT_VEC_NEAR(Quaternion::Inverse(q) * (q * v), v, 1e-5f);
  // At length 2 the conjugate alone would give a product with w = 4, so the inverse must also
  // divide by the squared length.
  const Quaternion doubled(q.x * 2.f, q.y * 2.f, q.z * 2.f, q.w * 2.f);
  EXPECT_SAME_ROTATION(doubled * Quaternion::Inverse(doubled), Quaternion::identity());

  // Negating all four components describes the same rotation, so == must accept it; one degree of
  // difference on the next line must still be noticed.
  EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_FALSE(q == Quaternion::Euler(30.f, -70.f, 201.f));
  EXPECT_TRUE(q != Quaternion::identity());
}

TEST(QuaternionAlgebra, AngleAndToAngleAxis) {
  const Quaternion yaw30 = Quaternion::AngleAxis(30.f, Vector3::up());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), yaw30), 30.f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(yaw30, Quaternion(-yaw30.x, -yaw30.y, -yaw30.z, -yaw30.w)), 0.f, 1e-3f);
  // The angle is the shortest turn, from 0 to 180, so 270 degrees counts as 90.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(270.f, Vector3::up())),
              90.f, 1e-3f);
  // For such a small turn the dot product is about 1 - 1e-7, close to the limit of float
  // precision. Taking its arc cosine in float would miss by more than the tolerance.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.05f, Vector3::up())),
              0.05f, 1e-3f);

  float angle = 0.f;
  Vector3 axis;
  Quaternion::AngleAxis(60.f, Vector3(0.f, 0.f, 2.f)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 60.f, 1e-3f);
  EXPECT_VEC_NEAR(axis, Vector3::forward(), 1e-5f);
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.f);
  // The identity has no axis of its own, but callers still get a unit vector.
  EXPECT_NEAR(axis.magnitude(), 1.f, 1e-6f);
}

TEST(QuaternionInterpolation, SlerpAndLerpFollowTheShortArcAndClamp) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::AngleAxis(90.f, Vector3::up());
  // The same rotation as b with its dot product against a made negative. Without flipping one
  // sign, the halfway point would be -135 degrees instead of 45.
  const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
  const Quaternion half = Quaternion::AngleAxis(45.f, Vector3::up());
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), half);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, negatedB, 0.5f), half);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up()));
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 3.f), b);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, -1.f), a);
  // Without clamping, t = 2 carries on along the same arc: 2 * 90 = 180 degrees.
  EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 2.f),
                       Quaternion::AngleAxis(180.f, Vector3::up()));
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, negatedB, 0.5f), half);
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 7.f), b);
  // A straight blend between unit quaternions cuts inside the unit sphere. Here its length would
  // be about 0.81, so Lerp has to normalize the result.
  const Quaternion mid = Quaternion::Lerp(a, Quaternion::AngleAxis(160.f, Vector3::right()), 0.3f);
  EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.f, 1e-5f);
  // Nearly equal rotations take the linear path without dividing by a tiny sine.
  const Quaternion close = Quaternion::AngleAxis(0.01f, Vector3::up());
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, close, 0.5f), Quaternion::AngleAxis(0.005f, Vector3::up()));
}

TEST(QuaternionInterpolation, RotateTowardsStepsByDegreesAndStops) {
  const Quaternion target = Quaternion::AngleAxis(90.f, Vector3::up());
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(Quaternion::identity(), target, 30.f),
                       Quaternion::AngleAxis(30.f, Vector3::up()));
  // A step larger than the remaining 90 degrees ends on the target and does not pass it.
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(Quaternion::identity(), target, 500.f), target);
  // The remaining angle is zero here, so the step must not be divided by it.
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(target, target, 5.f), target);
}

TEST(QuaternionAlgebra, NormalizeAndIndexing) {
  Quaternion q(0.f, 3.f, 0.f, 4.f);
  // The length is sqrt(9 + 16) = 5, giving 3 / 5 and 4 / 5.
  q.Normalize();
  EXPECT_FLOAT_EQ(q.y, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
  const Quaternion zero(0.f, 0.f, 0.f, 0.f);
  // A zero quaternion has no direction to scale, so normalizing falls back to the identity instead
  // of dividing by zero.
  EXPECT_SAME_ROTATION(zero.normalized(), Quaternion::identity());
  // Indices follow x, y, z, w, so 1 is y and 4 is the first one out of range.
  EXPECT_EQ(q[1], 0.6f);
  EXPECT_THROW(q[4], std::out_of_range);
  EXPECT_SAME_ROTATION(Quaternion(), Quaternion::identity());
}

}  // namespace
}  // namespace engine
