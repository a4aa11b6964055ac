/*
 * Pins the exact numbers drawn from given seeds, because a replay depends on the same seed and
 * calls giving the same values. Tables fix the raw draws, the ranged draws and the state they
 * leave behind. Further tests cover what uses up a draw: a range of one value does, while a
 * rejected range and the choice of a seed for -1 do not.
 */
#include "game/foundation/utils/RandomNumberGenerator.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"

using Ferrovane::Utils::RandomNumberGenerator;

namespace {

struct SequenceCase {
  std::int64_t seed;
  std::vector<std::int64_t> expected;
};

class NextIntSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(NextIntSequence, MatchesTheReferenceArithmetic) {
  RandomNumberGenerator rng(GetParam().seed);
  // One generator serves the whole row, so each value depends on the state left by the one before
  // it.
  for (std::int64_t want : GetParam().expected) EXPECT_EQ(rng.NextInt(), want);
}

// Raising the seed by 1 raises the first draw by 1664525, as the rows for 0 and 1 show. Going
// down, 208498 at seed -609 becomes 208498 - 1664525 = -1456027 at -610.
INSTANTIATE_TEST_SUITE_P(
    Seeds, NextIntSequence,
    testing::Values(
        SequenceCase{1, {1015568748, 1586792639, 321897341}},
        SequenceCase{0, {1013904223}},
        // The product wraps as unsigned 64-bit.
        SequenceCase{std::int64_t{1} << 62, {1013904224, 1198886169, 2065580434}},
        SequenceCase{std::numeric_limits<std::int64_t>::max(), {-1135243951, -1343162048, -2043987747}},
        // The remainder keeps the dividend's sign: -610 is the first seed that stays negative.
        SequenceCase{-609, {208498, 171686859, 1696556673}},
        SequenceCase{-610, {-1456027, -217884136, -1244298523}}));

struct RangeCase {
  std::int64_t seed, min, max;
  std::vector<std::int64_t> expected;
  std::int64_t stateAfter;
};

class NextRangeSequence : public testing::TestWithParam<RangeCase> {};

TEST_P(NextRangeSequence, FollowsTheBucketRule) {
  const RangeCase& c = GetParam();
  RandomNumberGenerator rng(c.seed);
  for (std::int64_t want : c.expected) EXPECT_EQ(rng.NextRange(c.min, c.max), want);
  EXPECT_EQ(rng.state(), c.stateAfter);
}

// A raw draw is divided by a bucket width and the quotient is added to min. For 0 to 3 the width
// is 536870911, so seed 1's draws 1015568748, 1586792639 and 321897341 give 1, 2 and 0. The state
// is checked too, as it reveals a redraw that the values alone would hide.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NextRangeSequence,
    testing::Values(
        RangeCase{1, 0, 3, {1, 2, 0, 2, 2}, 1286028574},
        RangeCase{12345, -10, 10, {-10, -10, 1, -5, -1, 9}, 1946536796},
        // The first draw (1501610048) lies beyond the last whole bucket and is drawn again.
        RangeCase{293, 0, 1499999999, {58155773}, 58155773},
        // The widest range that can still be drawn.
        RangeCase{777, 0, 2147483645, {159756501, 1098690532, 1797896323}, 1797896323}));

TEST(RandomNumberGenerator, SingleValueRangeStillConsumesADraw) {
  RandomNumberGenerator rng(1);
  EXPECT_EQ(rng.NextRange(5, 5), 5);
  // Equals the first NextInt value for seed 1. Returning early for a single value would shift each
  // later draw.
  EXPECT_EQ(rng.state(), 1015568748);
  EXPECT_EQ(rng.NextRange(5, 5), 5);
  EXPECT_EQ(rng.state(), 1586792639);
}

TEST(RandomNumberGenerator, SameSeedSameCallsSameValues) {
  RandomNumberGenerator first(424242), second(424242);
  for (int i = 0; i < 50; ++i) {
    // The bound grows from 0 to 49 and raw draws come in between, so both methods must advance the
    // same state.
    EXPECT_EQ(first.NextRange(0, i), second.NextRange(0, i));
    EXPECT_EQ(first.NextInt(), second.NextInt());
  }
}

TEST(RandomNumberGenerator, SeedMinusOneDrawsASeedWithoutDrawingAValue) {
  RandomNumberGenerator rng(-1);
  EXPECT_GE(rng.state(), 0);
  EXPECT_LT(rng.state(), 2147483647);
  // Before any draw the state is the seed itself, so a generator built from it must continue
  // identically.
  const std::int64_t seed = rng.state();
  RandomNumberGenerator replay(seed);
  EXPECT_EQ(rng.NextInt(), replay.NextInt());
}

struct BadRange {
  std::int64_t min, max;
};

class NextRangeRejects : public testing::TestWithParam<BadRange> {};

TEST_P(NextRangeRejects, WithALoggedErrorAndNoDraw) {
  engine::LogCapture log;
  RandomNumberGenerator rng(1);
  EXPECT_THROW(rng.NextRange(GetParam().min, GetParam().max), std::invalid_argument);
  EXPECT_TRUE(log.Contains("NextRange", engine::LogLevel::Error));
  // The state is still the seed, so the range has to be checked before anything is drawn.
  EXPECT_EQ(rng.state(), 1);
}

// The row from -5 spans as many values as the one from 0 to 2147483646, so the limit is on the
// count and not on max. In the last two rows the count itself does not fit in a signed 64-bit
// number, so computing max - min + 1 unchecked would overflow.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NextRangeRejects,
    testing::Values(BadRange{3, 2},                // empty: max below min
                    BadRange{10, -10},
                    BadRange{0, 2147483646},       // 2^31 - 1 values: the bucket would be 0
                    BadRange{-5, 2147483641},
                    BadRange{0, std::numeric_limits<std::int64_t>::max()},
                    BadRange{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}));

}  // namespace
