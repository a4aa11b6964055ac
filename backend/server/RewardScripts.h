#pragma once

#include <array>
#include <cstdint>

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// The rewards: "collectTimeReward" (the timed reward's SC and blueprints, drawn from its seed as
// the client's preview draws them), "collectChapterReward" and "onRewaredVideo".
class RewardScripts {
 public:
  static constexpr int kBenefitsSkill = 7;

  static void Register(ScriptRegistry& scripts);

  static ScriptReply CollectTimeReward(ScriptContext& ctx);
  // A pending chapter reward (queued by "gameOver" when its stage was reached): its energy, keys
  // and HC from the title data's progressRewards.
  static ScriptReply CollectChapterReward(ScriptContext& ctx);
  // A watched rewarded video: "energy" gives the title data's energyAmount, up to energyDailyCap
  // videos until the allowance renews a day after it began.
  static ScriptReply OnRewardedVideo(ScriptContext& ctx);

  static constexpr std::int64_t kVideoAllowanceMs = 24 * 3600 * 1000;

  // Blueprints (weapon, armor, tech, drone) accrued over `elapsedMs` (already capped at maxTime):
  // draws of 0..blueprintMaxTime seconds each, one blueprint of a random kind per draw that fits.
  static std::array<std::int64_t, 4> TimeRewardBlueprints(std::int64_t seed, std::int64_t elapsedMs,
                                                          std::int64_t blueprintMaxSeconds);
};

}  // namespace backend::server
