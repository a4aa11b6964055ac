/*
 * Compares the blueprint amounts a time reward popup previews with what the server script grants
 * for the same seed and elapsed time, and pins down the limits of that draw and of the SC count.
 * The tests write their rules into the static TitleData::timeRewardData, which is how the rules
 * reach the popup's calculation, since it is passed only a seed and a span. Granted reads the same
 * rules for the server's side. Because that state is shared, the fixture resets it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "backend/server/RewardScripts.h"
#include "game/data/TitleData.h"
#include "game/ui/popups/UIPopupTimeReward.h"

namespace {

using backend::server::RewardScripts;

class TimeRewardPreviewTest : public testing::Test {
 protected:
  void SetUp() override { TitleData::ResetForTests(); }
  void TearDown() override { TitleData::ResetForTests(); }

  // The two spans use different units: maxTime is in milliseconds, while blueprintMaxTime bounds a
  // delay in seconds. The usual 28'800'000 and 3600 therefore mean an 8 hour span with delays of
  // up to an hour.
  static void Rules(std::int64_t maxTime, std::int64_t minTime, std::int64_t blueprintMaxTime) {
    TitleData::timeRewardData = {maxTime, minTime, blueprintMaxTime};
  }
  // What the server grants for the same seed and elapsed time.
  static std::array<int, 4> Granted(std::int64_t seed, std::int64_t elapsed) {
    const auto& rules = TitleData::timeRewardData;
    // The cap is applied here, before the script is called, while the preview is handed the raw
    // elapsed time and has to cap it itself. With 90'000'000 elapsed the script sees 28'800'000; a
    // negative time passes through unchanged.
    const auto counts = RewardScripts::TimeRewardBlueprints(seed, std::min(elapsed, rules.maxTime), rules.blueprintMaxTime);
    return {static_cast<int>(counts[0]), static_cast<int>(counts[1]), static_cast<int>(counts[2]),
            static_cast<int>(counts[3])};
  }
};

TEST_F(TimeRewardPreviewTest, ThePreviewDrawsWhatTheServerGrants) {
  struct Case {
    std::int64_t maxTime, blueprintMaxTime, seed, elapsed;
  };
  const Case cases[] = {
      {28'800'000, 3600, 1, 28'800'000},         // the shipped rules, a full span
      {28'800'000, 3600, 123456789, 5'400'000},  // part of the span
      {28'800'000, 3600, 2147483646, 90'000'000},  // past the cap: drawn over maxTime
      {28'800'000, 60, 42, 28'800'000},          // many short draws
      {28'800'000, 3600, 7, 0},                  // nothing elapsed
      {28'800'000, 3600, 7, -5'000},             // a start time ahead of the clock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", elapsed " + std::to_string(c.elapsed));
    Rules(c.maxTime, 600'000, c.blueprintMaxTime);
    const auto preview = UIPopupTimeReward::CalculateBlueprints(c.seed, c.elapsed);
    EXPECT_EQ(preview, Granted(c.seed, c.elapsed));
    EXPECT_EQ(preview, UIPopupTimeReward::CalculateBlueprints(c.seed, c.elapsed)) << "the same on every tick";
  }
  Rules(28'800'000, 600'000, 3600);
  const auto full = UIPopupTimeReward::CalculateBlueprints(1, 28'800'000);
  // Two results of all zeros would also compare equal, so one full span must give something.
  EXPECT_GT(full[0] + full[1] + full[2] + full[3], 0);
  EXPECT_EQ(UIPopupTimeReward::CalculateBlueprints(1, 90'000'000), full) << "amounts stop growing at maxTime";
}

TEST_F(TimeRewardPreviewTest, ADelayBoundOfZeroOrLessDrawsNothingAndEnds) {
  for (std::int64_t bound : {0, -1}) {
    SCOPED_TRACE(bound);
    Rules(28'800'000, 600'000, bound);
    // A delay of zero would not move the draw forward through the span, so returning at all is
    // part of what is checked here.
    EXPECT_EQ(UIPopupTimeReward::CalculateBlueprints(99, 28'800'000), (std::array<int, 4>{}));
    EXPECT_EQ(Granted(99, 28'800'000), (std::array<int, 4>{}));
  }
  // A span cap of 0 gives nothing either, as the server refuses such rules.
  Rules(0, 0, 3600);
  EXPECT_EQ(UIPopupTimeReward::CalculateBlueprints(99, 28'800'000), (std::array<int, 4>{}));
}

TEST_F(TimeRewardPreviewTest, DrawsStopAtTheServersBoundOnBothSides) {
  // One-second delays over a span far longer than a million draws cover.
  Rules(1'000'000'000'000, 0, 1);
  const auto preview = UIPopupTimeReward::CalculateBlueprints(5, 1'000'000'000'000);
  EXPECT_EQ(preview, Granted(5, 1'000'000'000'000));
  EXPECT_LE(preview[0] + preview[1] + preview[2] + preview[3], UIPopupTimeReward::kMaxDraws);
  // The span is a billion seconds, so the draw limit ends the loop, not the span. A total above
  // half the limit shows that the draws were really made and not refused.
  EXPECT_GT(preview[0] + preview[1] + preview[2] + preview[3], UIPopupTimeReward::kMaxDraws / 2);
}

TEST_F(TimeRewardPreviewTest, ADelayBoundTheGeneratorCannotDrawFromGivesNothing) {
  // This bound fits the 64-bit field but lies above the signed 32-bit maximum of 2'147'483'647.
  Rules(28'800'000, 0, 4'000'000'000);
  EXPECT_EQ(UIPopupTimeReward::CalculateBlueprints(3, 28'800'000), (std::array<int, 4>{}));
}

TEST_F(TimeRewardPreviewTest, SCCountsWholeMinutesUpToTheCap) {
  Rules(600'000, 60'000, 3600);
  struct Case {
    std::int64_t elapsed;
    int expected;
  };
  // Minutes are rounded down before the rate of 3 is applied: 119'999 is one whole minute and
  // gives 3. 5'000'000 is cut to the cap of 600'000, ten minutes, and gives 30. A negative time
  // gives 0, not -3.
  const Case cases[] = {{0, 0}, {59'999, 0}, {60'000, 3}, {119'999, 3}, {600'000, 30}, {5'000'000, 30}, {-60'000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    EXPECT_EQ(UIPopupTimeReward::CalculateSC(c.elapsed, 3), c.expected);
  }
}

}  // namespace
