/*
 * Pins the numeric behaviour of the Mathf helpers: rounding, interpolation, wrapping, angles,
 * power-of-two lookups, damping and noise. Most checks run a local table of small case structs
 * through one function and stream the inputs, so a failure names its row. The damping checks
 * instead carry a value and a velocity from call to call, because SmoothDamp updates the velocity
 * through its reference argument. The noise checks sample grids and lines and bound the results,
 * as single noise values are not fixed by hand except at lattice points.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

struct RoundCase {
  float input;
  int expected;
};

// Ties go to the even neighbour, so 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2 again. The last row
// needs no tolerance: floats hold every integer up to 2^24, so 10000001 is exact.
TEST(MathfRounding, RoundAndRoundToIntSendHalvesToEven) {
  const RoundCase cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},    {3.5f, 4},   {-0.5f, 0},
                             {-1.5f, -2}, {-2.5f, -2}, {0.49f, 0},   {0.51f, 1},  {-0.51f, -1},
                             {7.f, 7},    {-7.f, -7},  {1e7f + 1.f, 10000001}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.input), c.expected) << c.input;
    // Exact comparison still accepts a negative zero for -0.5, since -0.f == 0.f.
    EXPECT_EQ(Mathf::Round(c.input), static_cast<float>(c.expected)) << c.input;
  }
}

TEST(MathfRounding, FloorAndCeilGoTowardTheirSideForNegatives) {
  // A plain cast truncates toward zero and would give 0 here.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.99f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.01f), 3);
}

// Casting a float outside the int range is undefined behaviour in C++, so the conversions must
// pick a result first: the nearest int limit for large values and infinity, and 0 for NaN.
TEST(MathfRounding, IntConversionsSaturateInsteadOfOverflowing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The loop deduces one function pointer type from the list, so these three names must keep the
  // same signature and cannot gain overloads without a cast here.
  for (auto convert : {&Mathf::RoundToInt, &Mathf::FloorToInt, &Mathf::CeilToInt}) {
    EXPECT_EQ(convert(1e20f), INT_MAX);
    EXPECT_EQ(convert(-1e20f), INT_MIN);
    EXPECT_EQ(convert(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(convert(nan), 0);
  }
}

// InverseLerp reuses this struct with the roles turned round: t then holds the value to locate and
// expected holds the factor.
struct LerpCase {
  float a, b, t, expected;
};

TEST(MathfInterpolation, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
  // Descending ends work too: 10 + (0 - 10) * 0.75 = 2.5.
  const LerpCase clamped[] = {{0.f, 10.f, 0.25f, 2.5f}, {0.f, 10.f, -1.f, 0.f},
                              {0.f, 10.f, 2.f, 10.f},   {10.f, 0.f, 0.75f, 2.5f},
                              {-4.f, 4.f, 0.5f, 0.f}};
  for (const auto& c : clamped) EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.expected) << c.t;
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.f, 10.f, 2.f), 20.f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.f, 10.f, -0.5f), -5.f);
}

TEST(MathfInterpolation, InverseLerpClampsAndEqualEndsGiveZero) {
  // For the descending row, (2.5 - 10) / (0 - 10) = 0.75. The last two rows have equal ends, where
  // the same formula divides by zero; the rule is to return 0 even when the value lies beyond
  // both.
  const LerpCase cases[] = {{0.f, 10.f, 5.f, 0.5f},  {0.f, 10.f, -5.f, 0.f}, {0.f, 10.f, 15.f, 1.f},
                            {10.f, 0.f, 2.5f, 0.75f}, {3.f, 3.f, 3.f, 0.f},   {3.f, 3.f, 10.f, 0.f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }
}

TEST(MathfInterpolation, SmoothStepEasesBetweenClampedEnds) {
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.f, 4.f, 0.f), 2.f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.f, 4.f, 0.5f), 3.f);
  // The easing curve is 3t^2 - 2t^3, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625 of the way from
  // 2 to 4.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.f, 4.f, 0.25f), 2.f + 2.f * 0.15625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.f, 4.f, 3.f), 4.f);
}

struct WrapCase {
  float t, length, expected;
};

TEST(MathfWrapping, RepeatWrapsIntoRange) {
  // The range includes 0 and excludes length, so 3 with length 3 gives 0. Negative input wraps
  // upward: -1 - floor(-1 / 3) * 3 = 2, where fmod would return -1. A zero or negative length
  // gives 0 instead of dividing by it.
  const WrapCase cases[] = {{7.f, 3.f, 1.f},      {-1.f, 3.f, 2.f}, {3.f, 3.f, 0.f},
                            {-3.f, 3.f, 0.f},     {0.5f, 3.f, 0.5f}, {725.f, 360.f, 5.f},
                            {-0.25f, 1.f, 0.75f}, {5.f, 0.f, 0.f},   {5.f, -2.f, 0.f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-5f) << c.t << " " << c.length;
  }
}

TEST(MathfWrapping, PingPongBouncesBetweenZeroAndLength) {
  // One full cycle is twice the length. For 7 with length 2, wrapping at 4 leaves 3, which is 1
  // past the turn, so the result is 2 - 1 = 1. Negative input mirrors, as -0.5 wraps to 1.5 and
  // comes back to 0.5.
  const WrapCase cases[] = {{0.5f, 1.f, 0.5f}, {1.5f, 1.f, 0.5f}, {2.f, 1.f, 0.f},
                            {3.f, 1.f, 1.f},   {-0.5f, 1.f, 0.5f}, {7.f, 2.f, 1.f},
                            {1.f, 0.f, 0.f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-5f) << c.t << " " << c.length;
  }
}

struct AngleCase {
  float current, target, expected;
};

TEST(MathfAngles, DeltaAngleIsTheShortestSignedTurn) {
  // Results lie above -180 and up to 180 inclusive, so an exact half turn is positive from either
  // start. From 10 to 350 the raw difference of 340 becomes -20, and from 720 to 30 the raw -690
  // becomes 30.
  const AngleCase cases[] = {{10.f, 350.f, -20.f}, {350.f, 10.f, 20.f},  {0.f, 180.f, 180.f},
                             {0.f, 540.f, 180.f},  {0.f, -190.f, 170.f}, {720.f, 30.f, 30.f},
                             {-90.f, 90.f, 180.f}, {45.f, 45.f, 0.f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
        << c.current << " -> " << c.target;
  }
}

TEST(MathfAngles, LerpAngleAndMoveTowardsAngleCrossZero) {
  // The result continues from the start angle and is not wrapped: 350 + 20 * 0.5 is 360, not 0.
  // The next line clamps the factor to 1 and ends at 370.
  EXPECT_NEAR(Mathf::LerpAngle(350.f, 10.f, 0.5f), 360.f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350.f, 10.f, 2.f), 370.f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.f, 10.f, 5.f), 355.f, 1e-4f);
  // When the step covers the remaining 20 degrees, the target comes back as it was passed in, 10
  // and not 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.f, 10.f, 50.f), 10.f, 1e-4f);
}

TEST(MathfMisc, MoveTowardsStopsAtTarget) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.f, 10.f, 3.f), 3.f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.f, -10.f, 3.f), -3.f);
  // The remaining distance of 1 is less than the step of 3, so the target itself is returned
  // instead of 12.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.f, 10.f, 3.f), 10.f);
}

TEST(MathfMisc, SignOfZeroIsOne) {
  EXPECT_EQ(Mathf::Sign(0.f), 1.f);
  // Negative zero has its sign bit set, so copying that bit, as std::copysign does, would give -1
  // here.
  EXPECT_EQ(Mathf::Sign(-0.f), 1.f);
  EXPECT_EQ(Mathf::Sign(3.f), 1.f);
  EXPECT_EQ(Mathf::Sign(-0.001f), -1.f);
}

TEST(MathfMisc, ListMinMaxAndEmptyLists) {
  EXPECT_EQ(Mathf::Min({3.f, -1.f, 2.f}), -1.f);
  EXPECT_EQ(Mathf::Max({3.f, -1.f, 2.f}), 3.f);
  EXPECT_EQ(Mathf::Min({4, 9, -2}), -2);
  // The list type is spelled out because empty braces carry no element type to choose between the
  // int and float overloads. An empty list yields 0.
  EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
  EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.f);
}

TEST(MathfMisc, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
  // Half a unit apart passes at one million, a relative difference of 5e-7, while 0.001 at 1 fails
  // two lines of code later.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
  // A purely relative tolerance shrinks to nothing at zero, so a tiny absolute allowance is needed
  // too. It has to admit Epsilon but still reject 1e-30.
  EXPECT_TRUE(Mathf::Approximately(0.f, Mathf::Epsilon));
  EXPECT_FALSE(Mathf::Approximately(0.f, 1e-30f));
}

// Zero in next or closest means there is no answer: the value is not positive, or the next power
// does not fit in an int.
struct PowerCase {
  int value, next, closest;
  bool isPower;
};

TEST(MathfMisc, PowersOfTwo) {
  // Ties for the closest power go up: 3 gives 4 and 6 gives 8, while 5 gives 4. Above 2^30 the
  // next power would be 2^31, which overflows int, so next is 0 and closest stays at 2^30 even for
  // INT_MAX.
  const PowerCase cases[] = {{0, 0, 0, false},       {1, 1, 1, true},        {2, 2, 2, true},
                             {3, 4, 4, false},       {5, 8, 4, false},       {6, 8, 8, false},
                             {7, 8, 8, false},       {1024, 1024, 1024, true}, {1025, 2048, 1024, false},
                             {-8, 0, 0, false},      {(1 << 30) + 1, 0, 1 << 30, false},
                             {INT_MAX, 0, 1 << 30, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
  }
}

TEST(MathfSmoothDamp, ApproachesWithoutOvershootAndKeepsVelocityConsistent) {
  float value = 0.f;
  float velocity = 0.f;
  float previous = value;
  // 240 frames at 1/60 s make 4 seconds, over 13 times the smoothing time of 0.3, which leaves
  // room to settle within 0.01 of the target.
  for (int frame = 0; frame < 240; ++frame) {
    value = Mathf::SmoothDamp(value, 10.f, velocity, 0.3f, Mathf::Infinity, 1.f / 60.f);
    // ASSERT stops at the first bad frame; later frames build on its value and velocity and would
    // only repeat the failure.
    ASSERT_GE(value, previous) << "frame " << frame;
    ASSERT_LE(value, 10.f) << "frame " << frame;
    previous = value;
  }
  EXPECT_NEAR(value, 10.f, 1e-2f);
  EXPECT_NEAR(velocity, 0.f, 0.1f);
}

TEST(MathfSmoothDamp, MaxSpeedLimitsEachStep) {
  float value = 0.f;
  float velocity = 0.f;
  const float dt = 0.1f;
  for (int frame = 0; frame < 20; ++frame) {
    const float before = value;
    value = Mathf::SmoothDamp(value, 100.f, velocity, 0.5f, 2.f, dt);
    // With speed 2 and dt 0.1 a step may cover 0.2; the factor 1.001 absorbs float rounding.
    // Twenty such steps cover about 4 units, so the target at 100 stays far off throughout.
    EXPECT_LE(value - before, 2.f * dt * 1.001f) << "frame " << frame;
  }
  EXPECT_GT(value, 0.f);
}

TEST(MathfSmoothDamp, ZeroDeltaTimeChangesNothing) {
  // At the target with dt = 0 the overshoot check would divide 0 by 0.
  for (float start : {0.f, 10.f}) {
    // A non-zero start velocity makes a reset to 0 visible.
    float velocity = 1.5f;
    EXPECT_EQ(Mathf::SmoothDamp(start, 10.f, velocity, 0.3f, Mathf::Infinity, 0.f), start);
    EXPECT_EQ(velocity, 1.5f);
  }
}

TEST(MathfSmoothDamp, AngleVersionTurnsTheShortWay) {
  float velocity = 0.f;
  const float next = Mathf::SmoothDampAngle(350.f, 10.f, velocity, 0.2f, Mathf::Infinity, 0.05f);
  // The short turn is +20 degrees, so both angle and velocity must rise. Damping the raw
  // difference of -340 would drive both down.
  EXPECT_GT(next, 350.f);
  EXPECT_GT(velocity, 0.f);
}

TEST(MathfPerlinNoise, IsHalfAtLatticePoints) {
  for (int x = -3; x <= 3; ++x) {
    for (int y = -3; y <= 3; ++y) {
      // Gradient noise is zero at whole coordinates, and 0.5 is the middle of the 0 to 1 output
      // range. Negative coordinates are covered because truncating instead of flooring would pick
      // the wrong cell there.
      EXPECT_EQ(Mathf::PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f)
          << x << "," << y;
    }
  }
  EXPECT_EQ(Mathf::PerlinNoise(1000.f, -257.f), 0.5f);
}

TEST(MathfPerlinNoise, StaysInRangeAndVaries) {
  // Each extreme starts at the opposite end of the range, so the first sample replaces it.
  float lowest = 1.f;
  float highest = 0.f;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) {
      const float n = Mathf::PerlinNoise(i * 0.173f - 17.f, j * 0.131f - 9.f);
      ASSERT_GE(n, 0.f);
      ASSERT_LE(n, 1.f);
      lowest = std::fmin(lowest, n);
      highest = std::fmax(highest, n);
    }
  }
  EXPECT_LT(lowest, 0.25f);
  EXPECT_GT(highest, 0.75f);
}

TEST(MathfPerlinNoise, IsContinuousIncludingAcrossCellEdges) {
  const float step = 1e-3f;
  float largestJump = 0.f;
  for (int i = 0; i < 4000; ++i) {
    // x runs from -2 to 2 and so crosses the cell edges at -1, 0 and 1. Swapping the arguments
    // below repeats the walk along the other axis.
    const float x = -2.f + i * step;
    const float y = 0.37f + i * 0.0007f;
    largestJump = std::fmax(largestJump,
                            std::fabs(Mathf::PerlinNoise(x + step, y) - Mathf::PerlinNoise(x, y)));
    largestJump = std::fmax(largestJump,
                            std::fabs(Mathf::PerlinNoise(y, x + step) - Mathf::PerlinNoise(y, x)));
  }
  // A jump of 5e-3 over a step of 1e-3 allows a slope of 5; a break at a cell edge would show as a
  // much larger jump.
  EXPECT_LT(largestJump, 5e-3f);
}

TEST(MathfPerlinNoise, CellsDifferAndOddInputsAreSafe) {
  // A broken hash would make every cell look the same.
  const float a = Mathf::PerlinNoise(0.5f, 0.5f);
  int same = 0;
  for (int cell = 1; cell < 20; ++cell) {
    if (Mathf::PerlinNoise(cell + 0.5f, 0.5f) == a) ++same;
  }
  // A few of the 19 other cells may match by chance, so some equal values are tolerated.
  EXPECT_LT(same, 5);
  EXPECT_EQ(Mathf::PerlinNoise(Mathf::Infinity, 1.f), 0.5f);
  EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1.f), 0.5f);
  // 3.0e9 is above INT_MAX, so a cell index cast straight to int would be out of range. The output
  // must still stay between 0 and 1.
  const float far = Mathf::PerlinNoise(3.0e9f, -7.5e8f + 0.25f);
  EXPECT_GE(far, 0.f);
  EXPECT_LE(far, 1.f);
}

}  // namespace
}  // namespace engine
