/*
 * Runs TimeReward::CanCollect over a table of start times and states. A reward can be collected
 * when the profile is loaded, the Benefits level is at least 0 and the time since the start has
 * reached the minimum wait.
 */
#include "game/online/json/TimeReward.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using Ferrovane::Json::TimeReward;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kStart = 1718020000000;  // beyond 2^31 ms
constexpr std::int64_t kHour = 3600000;

// The state's values are, in order: profile loaded, Benefits level (-1 for never bought), current
// time and minimum wait, both in ms.
struct CollectCase {
  const char* label;
  std::int64_t startTime;
  TimeReward::CollectState state;
  bool expected;
};

TEST(WireTimeRewardTest, CanCollectOnceMinTimeHasPassed) {
  // Cut to 32 bits, an elapsed 4294967306 would become 10 and wrongly fail. In the last two rows a
  // plain 64-bit subtraction would overflow: kMax - kMin is 2^64 - 1, which wraps to -1.
  const CollectCase cases[] = {
      {"profile not loaded, long elapsed", kStart, {false, 3, kStart + 100 * kHour, kHour}, false},
      {"profile not loaded, clock at max", kStart, {false, 0, kMax, 0}, false},
      {"Benefits never bought", kStart, {true, -1, kStart + 100 * kHour, kHour}, false},
      {"Benefits level 0, exactly minTime", kStart, {true, 0, kStart + kHour, kHour}, true},
      {"one ms short of minTime", kStart, {true, 2, kStart + kHour - 1, kHour}, false},
      {"well past minTime", kStart, {true, 5, kStart + 7 * kHour, kHour}, true},
      {"waits beyond 32 bits, reached", kStart, {true, 1, kStart + 4294967306, 2147483647}, true},
      {"waits beyond 32 bits, not yet", kStart, {true, 1, kStart + 4294967396, 8589934592}, false},
      {"clock behind the start", kStart, {true, 1, kStart - 1, 0}, false},
      {"zero wait at the start time", kStart, {true, 1, kStart, 0}, true},
      {"difference beyond 64 bits, positive", kMin, {true, 0, kMax, kMax}, true},
      {"difference beyond 64 bits, negative", kMax, {true, 0, kMin, kMin}, false},
  };
  for (const CollectCase& c : cases) {
    // The second member is 77 in every case, so no expected result depends on it.
    TimeReward reward{c.startTime, 77};
    EXPECT_EQ(reward.CanCollect(c.state), c.expected) << c.label;
  }
}

}  // namespace
