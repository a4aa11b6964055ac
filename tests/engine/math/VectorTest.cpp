/*
 * Exercises the float and integer vector types, with Quaternion brought in only to confirm which
 * way a signed angle turns. The tests share no state, so each can run alone and in any order. The
 * last argument of EXPECT_VEC_NEAR is the tolerance: 0 where the result is exactly representable
 * or must be an input handed back unchanged, a small value where roots, divisions or trigonometry
 * round. Tests with many similar inputs loop over a table of cases, so a new edge case is usually
 * one more row.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_set>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

// The expected values place the cut-off length between 9e-6 and 2e-5: below it the result is zero,
// above it a full unit vector. Callers therefore have to cope with a zero direction.
TEST(VectorBasics, NormalizedIsUnitOrZeroBelowThreshold) {
  EXPECT_VEC_NEAR(Vector3(3.f, 4.f, 0.f).normalized(), Vector3(0.6f, 0.8f, 0.f), 1e-6f);
  EXPECT_VEC_NEAR(Vector2(0.f, -5.f).normalized(), Vector2(0.f, -1.f), 1e-6f);
  EXPECT_VEC_NEAR(Vector4(2.f, 0.f, 0.f, 2.f).normalized(), Vector4(0.70710678f, 0.f, 0.f, 0.70710678f),
                  1e-6f);
  // Tiny but non-zero: still a direction, but too short to trust.
  const Vector3 tiny(5e-6f, 0.f, 0.f);
  EXPECT_EQ(tiny.normalized().x, 0.f);
  EXPECT_EQ(Vector2(0.f, 9e-6f).normalized().y, 0.f);
  EXPECT_EQ(Vector3(2e-5f, 0.f, 0.f).normalized().x, 1.f);
  // The member form changes the vector itself. Dividing (0, 0, -2) by its length 2 is exact, hence
  // the zero tolerance.
  Vector3 inPlace(0.f, 0.f, -2.f);
  inPlace.Normalize();
  EXPECT_VEC_NEAR(inPlace, Vector3::back(), 0.f);
}

// Near 1 a float moves in steps of about 1.2e-7, so 1 + 5e-6 really is a different number and the
// first check is not comparing identical values. Equality with a tolerance is not transitive:
// enough small steps add up to a difference that fails.
TEST(VectorBasics, EqualityToleratesOnlyTinyDifferences) {
  const Vector3 v(1.f, 2.f, 3.f);
  EXPECT_TRUE(v == Vector3(1.f + 5e-6f, 2.f, 3.f));
  EXPECT_FALSE(v == Vector3(1.f + 2e-5f, 2.f, 3.f));
  EXPECT_TRUE(v != Vector3(1.f, 2.f, 3.1f));
  EXPECT_TRUE(Vector2(1.f, 1.f) == Vector2(1.f, 1.f + 9e-6f));
  EXPECT_FALSE(Vector4(0.f, 0.f, 0.f, 1.f) == Vector4(0.f, 0.f, 0.f, 1.0001f));
}

TEST(VectorBasics, IndexOperatorReadsWritesAndRejectsBadIndices) {
  Vector3 v(1.f, 2.f, 3.f);
  v[2] = 7.f;
  EXPECT_EQ(v.z, 7.f);
  EXPECT_EQ(v[1], 2.f);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(v[-1], std::out_of_range);
  // Being const, w can only use an indexing operator callable on const objects, so the bounds
  // check is tested there as well.
  const Vector2 w(4.f, 5.f);
  EXPECT_EQ(w[0], 4.f);
  EXPECT_THROW(w[2], std::out_of_range);
  Vector4 q(1.f, 2.f, 3.f, 4.f);
  EXPECT_EQ(q[3], 4.f);
  EXPECT_THROW(q[4], std::out_of_range);
  Vector2Int cell(3, 4);
  EXPECT_EQ(cell[1], 4);
  EXPECT_THROW(cell[2], std::out_of_range);
}

TEST(VectorBasics, ScalarOperatorsWorkFromBothSides) {
  const Vector3 v(1.f, -2.f, 4.f);
  EXPECT_VEC_NEAR(2.f * v, Vector3(2.f, -4.f, 8.f), 0.f);
  EXPECT_VEC_NEAR(v * 2.f, Vector3(2.f, -4.f, 8.f), 0.f);
  EXPECT_VEC_NEAR(v / 2.f, Vector3(0.5f, -1.f, 2.f), 0.f);
  // The scalar is divided by each component: 8/1, 8/-2 and 8/4 give 8, -4 and 2.
  EXPECT_VEC_NEAR(8.f / v, Vector3(8.f, -4.f, 2.f), 0.f);
  EXPECT_VEC_NEAR(-v, Vector3(-1.f, 2.f, -4.f), 0.f);
  // The product of two vectors is taken per component, 1*3 and 2*4, and is not the dot product 11.
  EXPECT_VEC_NEAR(Vector2(1.f, 2.f) * Vector2(3.f, 4.f), Vector2(3.f, 8.f), 0.f);
}

TEST(VectorBasics, ConversionsBetweenDimensions) {
  EXPECT_VEC_NEAR(Vector3(Vector2(1.f, 2.f), 3.f), Vector3(1.f, 2.f, 3.f), 0.f);
  EXPECT_VEC_NEAR(Vector3(Vector2(1.f, 2.f)), Vector3(1.f, 2.f, 0.f), 0.f);
  EXPECT_VEC_NEAR(Vector3(5.f, 6.f, 7.f).xy(), Vector2(5.f, 6.f), 0.f);
  EXPECT_VEC_NEAR(Vector4(Vector3(1.f, 2.f, 3.f), 1.f).xyz(), Vector3(1.f, 2.f, 3.f), 0.f);
  // Without an explicit fourth value, w is filled with 0, as z is when a Vector2 is widened.
  EXPECT_EQ(Vector4(Vector3(1.f, 2.f, 3.f)).w, 0.f);
  EXPECT_VEC_NEAR(static_cast<Vector2>(Vector2Int(-3, 4)), Vector2(-3.f, 4.f), 0.f);
  EXPECT_VEC_NEAR(static_cast<Vector3>(Vector3Int(1, 2, 3)), Vector3(1.f, 2.f, 3.f), 0.f);
}

// The cyclic order right, up, forward gives a positive axis; swapping the operands flips the sign,
// as the last check shows.
TEST(VectorBasics, CrossFollowsTheAxesOfTheWorld) {
  EXPECT_VEC_NEAR(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward(), 0.f);
  EXPECT_VEC_NEAR(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right(), 0.f);
  EXPECT_VEC_NEAR(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up(), 0.f);
  EXPECT_VEC_NEAR(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back(), 0.f);
}

// The vectors may have different lengths, since the angle depends on direction alone; expected is
// in degrees.
struct AngleCase {
  Vector3 from, to;
  float expected;
};

// Angle has a much lower cut-off than normalized(): vectors of length 1e-6 still give 90 degrees,
// though normalized() would turn them into zero. In the near-zero row, a single-precision arc
// cosine of the dot product could be off by over 0.001 degrees, more than the tolerance allows.
TEST(VectorAngles, AngleIsUnsignedDegrees) {
  const AngleCase cases[] = {
      {Vector3::right(), Vector3::up(), 90.f},
      {Vector3::right(), Vector3::left(), 180.f},
      {Vector3::forward(), Vector3::forward() * 3.f, 0.f},
      {Vector3(1.f, 1.f, 0.f), Vector3::right(), 45.f},
      {Vector3(1.f, 0.f, 0.f), Vector3(1.f, 1e-3f, 0.f), 0.0572957f},  // precise near zero
      {Vector3::zero(), Vector3::up(), 0.f},
      {Vector3(1e-16f, 0.f, 0.f), Vector3::up(), 0.f},
      {Vector3(1e-6f, 0.f, 0.f), Vector3(0.f, 1e-6f, 0.f), 90.f},  // small but real
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-4f)
        << ::testing::PrintToString(c.from) << " " << ::testing::PrintToString(c.to);
    // Only pairs lying in the xy plane can be repeated in 2D, because dropping a non-zero z would
    // change the vectors.
    if (c.from.z == 0.f && c.to.z == 0.f) {
      EXPECT_NEAR(Vector2::Angle(c.from.xy(), c.to.xy()), c.expected, 1e-4f);
    }
  }
}

// The axis fixes the sign: the same turn from forward to right is 90 about up and -90 about down.
struct SignedAngleCase {
  Vector3 from, to, axis;
  float expected;
};

TEST(VectorAngles, SignedAngleMatchesTheTurnOfAngleAxis) {
  const SignedAngleCase cases[] = {
      {Vector3::forward(), Vector3::right(), Vector3::up(), 90.f},
      {Vector3::forward(), Vector3::left(), Vector3::up(), -90.f},
      {Vector3::forward(), Vector3::right(), Vector3::down(), -90.f},
      {Vector3::up(), Vector3::forward(), Vector3::right(), 90.f},
      {Vector3::forward(), Vector3(1.f, 0.f, 1.f), Vector3::up(), 45.f},
  };
  for (const auto& c : cases) {
    const float angle = Vector3::SignedAngle(c.from, c.to, c.axis);
    EXPECT_NEAR(angle, c.expected, 1e-4f);
    // A rotation keeps the length of the unit vector from, while to may be longer, such as (1, 0,
    // 1), so it is normalized before comparing.
    EXPECT_VEC_NEAR(Quaternion::AngleAxis(angle, c.axis) * c.from, c.to.normalized(), 1e-5f);
  }
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.f, 1e-4f);
  // Counter-clockwise is positive. This vector lies 225 degrees round from right, which is
  // reported as the shorter turn, -135.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2(-1.f, -1.f)), -135.f, 1e-4f);
}

TEST(VectorProjection, ProjectProjectOnPlaneAndReflect) {
  const Vector3 v(3.f, 4.f, 5.f);
  // The vector projected onto need not be unit length: the dot product 8 over the squared length 4
  // is 2, and 2 * (0, 2, 0) is (0, 4, 0).
  EXPECT_VEC_NEAR(Vector3::Project(v, Vector3::up() * 2.f), Vector3(0.f, 4.f, 0.f), 1e-6f);
  EXPECT_VEC_NEAR(Vector3::Project(v, Vector3::zero()), Vector3::zero(), 0.f);
  EXPECT_VEC_NEAR(Vector3::ProjectOnPlane(v, Vector3::up() * 2.f), Vector3(3.f, 0.f, 5.f), 1e-6f);
  // A zero normal removes nothing, so Project and ProjectOnPlane still add up to v.
  EXPECT_VEC_NEAR(Vector3::ProjectOnPlane(v, Vector3::zero()), v, 0.f);
  EXPECT_VEC_NEAR(Vector3::Reflect(Vector3(1.f, -1.f, 0.f), Vector3::up()), Vector3(1.f, 1.f, 0.f),
                  1e-6f);
  // The dot product with (-1, 0) is -2, and (2, 3) + 4 * (-1, 0) is (-2, 3).
  EXPECT_VEC_NEAR(Vector2::Reflect(Vector2(2.f, 3.f), Vector2::left()), Vector2(-2.f, 3.f), 1e-6f);
  EXPECT_VEC_NEAR(Vector2::Project(Vector2(2.f, 3.f), Vector2(0.f, 10.f)), Vector2(0.f, 3.f), 1e-6f);
  EXPECT_VEC_NEAR(Vector2::Perpendicular(Vector2::right()), Vector2::up(), 0.f);
}

TEST(VectorMotion, LerpClampsAndLerpUnclampedExtrapolates) {
  const Vector3 a(0.f, 0.f, 0.f), b(10.f, -10.f, 2.f);
  EXPECT_VEC_NEAR(Vector3::Lerp(a, b, 0.5f), Vector3(5.f, -5.f, 1.f), 1e-6f);
  // Outside 0..1 the end point itself is expected, with no rounding error.
  EXPECT_VEC_NEAR(Vector3::Lerp(a, b, 1.5f), b, 0.f);
  EXPECT_VEC_NEAR(Vector3::Lerp(a, b, -1.f), a, 0.f);
  EXPECT_VEC_NEAR(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15.f, -15.f, 3.f), 1e-5f);
  EXPECT_VEC_NEAR(Vector2::Lerp(Vector2::zero(), Vector2::one(), 4.f), Vector2::one(), 0.f);
  EXPECT_VEC_NEAR(Vector4::Lerp(Vector4::zero(), Vector4::one(), -2.f), Vector4::zero(), 0.f);
}

TEST(VectorMotion, MoveTowardsStepsAndLandsExactlyOnTarget) {
  const Vector3 target(0.f, 0.f, 10.f);
  EXPECT_VEC_NEAR(Vector3::MoveTowards(Vector3::zero(), target, 3.f), Vector3(0.f, 0.f, 3.f), 1e-6f);
  // Only 1 unit is left, so a step of 3 must stop at 10 and not reach 12.
  EXPECT_VEC_NEAR(Vector3::MoveTowards(Vector3(0.f, 0.f, 9.f), target, 3.f), target, 0.f);
  EXPECT_VEC_NEAR(Vector3::MoveTowards(target, target, 3.f), target, 0.f);
  // The distance is 5, so a step of 2.5 covers half of it.
  EXPECT_VEC_NEAR(Vector2::MoveTowards(Vector2::zero(), Vector2(3.f, 4.f), 2.5f),
                  Vector2(1.5f, 2.f), 1e-6f);
}

TEST(VectorMotion, ClampMagnitudeOnlyShortens) {
  // Length 10 is cut to 5, halving each component; the shorter vector in the next check must come
  // back untouched.
  EXPECT_VEC_NEAR(Vector3::ClampMagnitude(Vector3(0.f, 6.f, 8.f), 5.f), Vector3(0.f, 3.f, 4.f), 1e-5f);
  EXPECT_VEC_NEAR(Vector3::ClampMagnitude(Vector3(0.f, 1.f, 1.f), 5.f), Vector3(0.f, 1.f, 1.f), 0.f);
  EXPECT_VEC_NEAR(Vector2::ClampMagnitude(Vector2(30.f, 40.f), 1.f), Vector2(0.6f, 0.8f), 1e-6f);
}

TEST(VectorMotion, SmoothDampConvergesAndIgnoresZeroDeltaTime) {
  Vector3 position = Vector3::zero();
  // SmoothDamp reads and updates this velocity, so the same variable has to be passed in on every
  // frame.
  Vector3 velocity;
  const Vector3 target(4.f, 0.f, -3.f);
  for (int frame = 0; frame < 300; ++frame) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.f / 60.f);
    // The target is 5 units from the origin where the motion starts, so being farther out than 5
    // means it was overshot.
    ASSERT_LE(Vector3::Distance(position, Vector3::zero()), 5.f + 1e-4f) << "overshoot at " << frame;
  }
  EXPECT_VEC_NEAR(position, target, 1e-3f);

  Vector2 at(1.f, 1.f);
  // A non-zero velocity shows that a step of no time leaves it alone, where distance over time
  // would be 0/0.
  Vector2 still(0.5f, 0.f);
  EXPECT_VEC_NEAR(Vector2::SmoothDamp(at, at, still, 0.3f, Mathf::Infinity, 0.f), at, 0.f);
  EXPECT_VEC_NEAR(still, Vector2(0.5f, 0.f), 0.f);
}

// The turn limit is in radians, unlike the degrees of Angle and SignedAngle.
struct RotateTowardsCase {
  Vector3 current, target;
  float maxRadians, maxMagnitude;
  Vector3 expected;
};

TEST(VectorMotion, RotateTowardsTurnsAndResizesByBoundedSteps) {
  const float quarter = Mathf::PI / 2.f;
  const RotateTowardsCase cases[] = {
      // 45 degrees of a 90-degree turn, length 2 -> 3 of 2 -> 4.
      {Vector3::forward() * 2.f, Vector3::right() * 4.f, quarter / 2.f, 1.f,
       Vector3(1.f, 0.f, 1.f).normalized() * 3.f},
      // Enough to arrive: exactly the target, never past it.
      {Vector3::forward(), Vector3::right(), 10.f, 10.f, Vector3::right()},
      // Magnitude only.
      {Vector3::forward(), Vector3::forward() * 5.f, 1.f, 1.f, Vector3::forward() * 2.f},
      // From zero it moves in a straight line.
      {Vector3::zero(), Vector3::up() * 3.f, 0.1f, 1.f, Vector3::up()},
  };
  for (const auto& c : cases) {
    EXPECT_VEC_NEAR(Vector3::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude),
                    c.expected, 1e-5f);
  }
  // Opposite vectors still turn, staying perpendicular after a quarter turn.
  const Vector3 turned = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), quarter, 0.f);
  // Opposite vectors have no unique axis to turn about, so only the angle and the length are
  // checked, not the direction taken.
  EXPECT_NEAR(Vector3::Dot(turned, Vector3::forward()), 0.f, 1e-5f);
  EXPECT_NEAR(turned.magnitude(), 1.f, 1e-5f);
}

TEST(IntVectors, ArithmeticRoundingAndHashing) {
  EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, -4), Vector2Int(4, -2));
  // Integer division truncates towards zero, so -7 / 2 is -3, whereas FloorToInt below takes -0.5
  // down to -1.
  EXPECT_EQ(Vector2Int(7, -7) / 2, Vector2Int(3, -3));
  EXPECT_EQ(3 * Vector3Int(1, 2, 3), Vector3Int(3, 6, 9));
  EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 1.9f)), Vector2Int(-1, 1));
  EXPECT_EQ(Vector2Int::CeilToInt(Vector2(-0.5f, 1.1f)), Vector2Int(0, 2));
  // Halves go to the even neighbour: 2.5 becomes 2 and -1.5 becomes -2.
  EXPECT_EQ(Vector3Int::RoundToInt(Vector3(2.5f, -1.5f, 0.6f)), Vector3Int(2, -2, 1));
  EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(0, 0), Vector2Int(3, 4)), 5.f);
  EXPECT_FLOAT_EQ(Vector3Int(2, 3, 6).magnitude(), 7.f);
  Vector2Int clamped(-5, 50);
  clamped.Clamp(Vector2Int(0, 0), Vector2Int(10, 10));
  EXPECT_EQ(clamped, Vector2Int(0, 10));

  std::unordered_set<Vector2Int> cells;
  for (int x = -10; x < 10; ++x) {
    for (int y = -10; y < 10; ++y) cells.insert({x, y});
  }
  // 20 by 20 distinct cells, negative ones included: equal hashes may slow the set down but must
  // not merge cells.
  EXPECT_EQ(cells.size(), 400u);
  EXPECT_EQ(cells.count({-10, 9}), 1u);
  EXPECT_EQ(cells.count({10, 0}), 0u);
  std::unordered_set<Vector3Int> cubes{{1, 2, 3}, {3, 2, 1}, {1, 2, 3}};
  EXPECT_EQ(cubes.size(), 2u);
}

}  // namespace
}  // namespace engine
