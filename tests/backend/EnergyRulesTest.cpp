#include <gtest/gtest.h>

#include "backend/server/EnergyRules.h"

namespace {

using backend::server::EnergyRules;

TEST(EnergyRulesTest, RechargesWholePeriodsUpToTheMaximum) {
  const EnergyRules rules(20, 1000);
  const struct {
    int energy;
    std::int64_t since;
    std::int64_t now;
    int expectedEnergy;
    std::int64_t expectedSince;
  } cases[] = {
      {10, 5000, 5999, 10, 5000},   // not a whole period yet
      {10, 5000, 6000, 11, 6000},   // one point; the next period starts where this one ended
      {10, 5000, 8500, 13, 8000},   // three points, half a period running
      {18, 5000, 9000, 20, 9000},   // capped: the clock restarts now
      {20, 5000, 9000, 20, 5000},   // full: nothing changes
      {25, 5000, 9000, 25, 5000},   // above the maximum from a reward: kept
      {10, 9000, 5000, 10, 9000},   // a clock that went back recharges nothing
      {0, 0, 1000000, 20, 1000000}, // long ago
  };
  for (const auto& c : cases) {
    const auto result = rules.Recharged({{"energy", c.energy}, {"energyTime", c.since}}, c.now);
    EXPECT_EQ(result["energy"], c.expectedEnergy) << c.energy << " since " << c.since << " at " << c.now;
    EXPECT_EQ(result["energyTime"], c.expectedSince) << c.energy << " since " << c.since << " at " << c.now;
  }
  // Spending from full starts the clock; spending below it keeps the running period.
  EXPECT_EQ(rules.Spent({{"energy", 20}, {"energyTime", 100}}, 5, 9000),
            nlohmann::json({{"energy", 15}, {"energyTime", 9000}}));
  EXPECT_EQ(rules.Spent({{"energy", 10}, {"energyTime", 5000}}, 5, 8500),
            nlohmann::json({{"energy", 8}, {"energyTime", 8000}}));
  EXPECT_EQ(rules.Reply({{"energy", 3}, {"energyTime", 7}}),
            nlohmann::json({{"energy", 3}, {"energyTime", 7}, {"maxEnergy", 20}, {"rechargeDuration", 1000}}));
}

}  // namespace
