#pragma once

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// Spending HC: "buyEnergy" (the title data's refill for its HC cost), "revive" (one of the run's
// revives for kReviveCost HC) and "convertSCtoHC" (an amount of SC at the store's HC price).
class ShopScripts {
 public:
  static constexpr int kReviveCost = 30;
  static constexpr int kMaxConversion = 10'000'000;  // SC in one conversion

  static void Register(ScriptRegistry& scripts);

  static ScriptReply BuyEnergy(ScriptContext& ctx);
  static ScriptReply Revive(ScriptContext& ctx);
  static ScriptReply ConvertSCtoHC(ScriptContext& ctx);
};

}  // namespace backend::server
