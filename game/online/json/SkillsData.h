#pragma once

#include <vector>

#include "game/online/json/WireMapping.h"

namespace Ferrovane::Json {

// The title data's skills table.
struct SkillsData {
  struct Stats {
    std::vector<int> values;  // the skill's value per skill level

    bool operator==(const Stats&) const = default;
  };

  std::vector<int> levelRequirement;  // player level required for the n-th purchase
  std::vector<int> cost;  // SC cost of the n-th purchase
  std::vector<Stats> stats;  // by SkillType

  bool operator==(const SkillsData&) const = default;
};
FERROVANE_JSON_RECORD(SkillsData::Stats, values)
FERROVANE_JSON_RECORD(SkillsData, levelRequirement, cost, stats)

}  // namespace Ferrovane::Json
