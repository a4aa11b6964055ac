#pragma once

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// "buySkill": the next skill upgrade for the title data's SC cost once the player level allows it;
// the server picks a random skill that is not at its last level. Learning Benefits starts the
// timed reward.
class SkillScripts {
 public:
  static constexpr int kBenefitsSkill = 7;

  static void Register(ScriptRegistry& scripts);

  static ScriptReply BuySkill(ScriptContext& ctx);
};

}  // namespace backend::server
