#include "game/autoplay/AutoplayPopups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The offer taken from an ability choice: the first in the fixed order, an unlisted one after every
// listed one, and among unlisted ones the first by name; whatever the offers' places.
TEST(AutoplayPopups, TheChoiceFollowsTheFixedOrderWhereverTheOfferStands) {
  struct Case {
    std::vector<std::string> offers;
    int chosen;
  };
  const std::vector<Case> cases = {
      {{}, -1},
      {{"Speed"}, 0},
      {{"Damage", "MaxHealth", "Speed"}, 1},
      {{"Speed", "Damage", "FireRate"}, 1},
      {{"Unknown", "Experience"}, 1},
      {{"Zeta", "Alpha"}, 1},
      {{"Heal", "Heal"}, 0},
  };
  for (const Case& c : cases) {
    const std::string offered = c.offers.empty() ? "none" : c.offers[0] + "...";
    EXPECT_EQ(AutoplayPopups::Choose(c.offers), c.chosen) << offered;
  }
}

TEST(AutoplayPopups, TheOrderNamesEveryShippedAbilityOnce) {
  const std::vector<std::string> shipped = {
      "BouncyWall", "CritChance", "CritDamage", "Damage", "DiagonalShot", "Experience", "FireRate",
      "Freeze",     "FrontShot",  "Heal",       "HeartBoost", "LastStand", "Leech",     "MaxHealth",
      "MultiShot",  "Piercing",   "Ricochet",   "Shield",  "Speed"};
  const auto& order = AutoplayPopups::Order();
  for (const auto& name : shipped) EXPECT_EQ(std::count(order.begin(), order.end(), name), 1) << name;
}

}  // namespace
