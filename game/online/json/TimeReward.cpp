#include "game/online/json/TimeReward.h"

namespace Ferrovane::Json {

bool TimeReward::CanCollect(const CollectState& state) const {
  if (!state.profileLoaded || state.benefitsLevel < 0) {
    return false;
  }
  std::int64_t elapsed = 0;
  if (__builtin_sub_overflow(state.serverTime, startTime, &elapsed)) {
    // The true difference lies beyond the 64-bit range, so it is beyond any minTime on its side.
    return state.serverTime > startTime;
  }
  return elapsed >= state.minTime;
}

}  // namespace Ferrovane::Json
