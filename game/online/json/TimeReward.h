#pragma once

#include <cstdint>

#include "game/online/json/WireMapping.h"

namespace Ferrovane::Json {

// State of the timed reward.
struct TimeReward {
  std::int64_t startTime = 0;  // server time from which the reward accrues
  std::int64_t blueprintSeed = 0;

  // What a claim depends on besides the record: whether the profile is loaded, the Benefits skill
  // level (below 0 when it has none), the server clock and the title data's wait before a claim.
  struct CollectState {
    bool profileLoaded = false;
    int benefitsLevel = -1;
    std::int64_t serverTime = 0;
    std::int64_t minTime = 0;
  };

  // Whether the reward may be claimed now: at least minTime has passed since startTime.
  bool CanCollect(const CollectState& state) const;

  bool operator==(const TimeReward&) const = default;
};
FERROVANE_JSON_RECORD(TimeReward, startTime, blueprintSeed)

}  // namespace Ferrovane::Json
