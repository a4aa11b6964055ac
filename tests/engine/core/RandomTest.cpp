/*
 * Checks the random generator through its static calls. The generator keeps one shared state, so a
 * test that depends on drawn values first sets that state, by seed or by exact words, and then
 * sees the same draws on each run. Exact words pin the two ends of a range, while long seeded runs
 * check the bounds of each draw and compare averages with the value a uniform spread would give.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

// The tolerances on averages depend on this count. A uniform draw from 0 to 1 deviates by about
// 0.289, so the mean of 20000 strays by about 0.289 / 141 = 0.002, well within the 0.01 allowed.
constexpr int kDraws = 20000;

// Every kind of draw, so a change anywhere in the sequence shows.
std::vector<float> MixedSequence() {
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::value());
    out.push_back(static_cast<float>(Random::Range(-1000, 1000)));
    out.push_back(Random::Range(-3.f, 8.f));
    Vector3 s = Random::insideUnitSphere();
    Quaternion q = Random::rotation();
    out.insert(out.end(), {s.x, s.y, s.z, q.x, q.w, Random::insideUnitCircle().y});
  }
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random::InitState(42);
  const std::vector<float> first = MixedSequence();
  Random::InitState(42);
  EXPECT_EQ(MixedSequence(), first);
  Random::InitState(43);
  EXPECT_NE(MixedSequence(), first);
}

TEST(RandomTest, SavedStateReplaysTheSequence) {
  Random::InitState(7);
  // Moves past the state the seed produced, so the saved state is one from the middle of a
  // sequence.
  Random::value();
  const Random::State saved = Random::state();
  const std::vector<float> after = MixedSequence();
  Random::set_state(saved);
  EXPECT_EQ(Random::state(), saved);
  EXPECT_EQ(MixedSequence(), after);
}

TEST(RandomTest, IsTheReferenceXorshift128) {
  Random::set_state({123456789u, 362436069u, 521288629u, 88675123u});
  Random::value();
  Random::value();
  // Each draw shifts the words down one place and appends a new one. After two draws the old third
  // and fourth words lead, followed by the two new ones.
  EXPECT_EQ(Random::state(), (Random::State{521288629u, 88675123u, 3701687786u, 458299110u}));
}

TEST(RandomTest, ZeroStateDoesNotStall) {
  // Zero is a fixed point of plain xorshift, since shifting and XORing zeros gives zero again, so
  // every draw would be the same.
  Random::set_state({});
  std::set<float> seen;
  for (int i = 0; i < 10; ++i) seen.insert(Random::value());
  EXPECT_GT(seen.size(), 1u);
}

TEST(RandomTest, ValueCoversZeroToOneInclusive) {
  // With s0 = 0 the next word is s3 ^ (s3 >> 19); these s3 make it all ones and all zeros.
  constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu ^ (0xFFFFFFFFu >> 19);
  // The two 1s keep the state from being all zero without touching the next word: s3 is
  // 0xFFFFE000, and 0xFFFFE000 ^ 0x1FFF = 0xFFFFFFFF.
  Random::set_state({0u, 1u, 1u, kAllOnes});
  EXPECT_EQ(Random::value(), 1.f);
  Random::set_state({0u, 1u, 1u, 0u});
  EXPECT_EQ(Random::value(), 0.f);

  Random::InitState(1);
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    sum += v;
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, IntRangeStaysBelowTheExclusiveMax) {
  struct Case {
    int min, max;
  };
  // Widths are at most 10, so 2000 draws can be expected to hit each value and max - min fits in
  // an int. The last two cases sit at the limits of int.
  const Case cases[] = {{0, 1}, {0, 2}, {0, 10}, {-5, 5}, {-7, -3}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 4}};
  Random::InitState(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int r = Random::Range(c.min, c.max);
      ASSERT_GE(r, c.min);
      ASSERT_LT(r, c.max);
      seen.insert(r);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << "some value never drawn";
  }

  // This span holds 2^32 - 1 values, too many for an int difference, so only the signs are
  // checked.
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    int r = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(r, INT_MAX);
    negative |= r < 0;
    positive |= r > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntRangeWithMaxNotAboveMinGivesMin) {
  struct Case {
    int min, max;
  };
  // INT_MIN - INT_MAX overflows an int and wraps to 1 as unsigned, so a width taken before
  // comparing the bounds would look valid.
  const Case cases[] = {{5, 5}, {5, 2}, {-1, -8}, {INT_MAX, INT_MIN}, {0, INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ", " << c.max;
}

TEST(RandomTest, FloatRangeIncludesBothBoundsInEitherOrder) {
  struct Case {
    float a, b;
  };
  constexpr float kMax = std::numeric_limits<float>::max();
  // From -kMax to kMax, hi - lo overflows to infinity, hence the isfinite check. The last pair
  // lies only about a dozen floats apart, where rounding could step over a bound.
  const Case cases[] = {{2.f, 5.f}, {5.f, 2.f}, {-1.f, 1.f}, {3.f, 3.f}, {-kMax, kMax}, {0.1f, 0.1000001f}};
  Random::InitState(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < 1000; ++i) {
      float r = Random::Range(c.a, c.b);
      ASSERT_TRUE(std::isfinite(r));
      ASSERT_GE(r, lo);
      ASSERT_LE(r, hi);
    }
  }

  constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu ^ (0xFFFFFFFFu >> 19);
  Random::set_state({0u, 1u, 1u, kAllOnes});
  EXPECT_EQ(Random::Range(-2.5f, 7.25f), 7.25f);
  Random::set_state({0u, 1u, 1u, 0u});
  EXPECT_EQ(Random::Range(-2.5f, 7.25f), -2.5f);
}

TEST(RandomTest, PointsFallInsideOrOnTheUnitShapesAndSpreadEvenly) {
  Random::InitState(5);
  Vector3 insideSum, onSum;
  float onSqrX = 0;
  Vector2 circleSum;
  for (int i = 0; i < kDraws; ++i) {
    Vector3 inside = Random::insideUnitSphere();
    ASSERT_LE(inside.magnitude(), 1.f);
    Vector3 on = Random::onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.f, 1e-5f);
    Vector2 circle = Random::insideUnitCircle();
    ASSERT_LE(circle.magnitude(), 1.f);
    insideSum += inside;
    onSum += on;
    onSqrX += on.x * on.x;
    circleSum = circleSum + circle;
  }
  EXPECT_LT((insideSum / kDraws).magnitude(), 0.02f);
  EXPECT_LT((onSum / kDraws).magnitude(), 0.02f);
  // On a unit sphere x² + y² + z² = 1, so an even spread gives each square a mean of 1/3. Picking
  // the polar angle evenly instead would crowd the poles and give 1/4 or 1/2.
  EXPECT_NEAR(onSqrX / kDraws, 1.f / 3.f, 0.01f);
  EXPECT_LT((circleSum / static_cast<float>(kDraws)).magnitude(), 0.02f);
}

TEST(RandomTest, RotationsAreUnitAndUniform) {
  Random::InitState(6);
  Vector3 forwardSum;
  float sqrZ = 0, sqrY = 0;
  for (int i = 0; i < kDraws; ++i) {
    Quaternion q = Random::rotation();
    ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.f, 1e-5f);
    // A uniform rotation carries a fixed vector evenly over the sphere, so the rotated forward
    // axis can be judged like onUnitSphere.
    Vector3 f = q * Vector3(0.f, 0.f, 1.f);
    forwardSum += f;
    sqrZ += f.z * f.z;
    sqrY += f.y * f.y;
  }
  EXPECT_LT((forwardSum / kDraws).magnitude(), 0.02f);
  EXPECT_NEAR(sqrZ / kDraws, 1.f / 3.f, 0.01f);
  EXPECT_NEAR(sqrY / kDraws, 1.f / 3.f, 0.01f);
}

}  // namespace
}  // namespace engine
