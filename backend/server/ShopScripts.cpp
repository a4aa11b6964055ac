/*
 * Spends HC from the player's profile through scripts that Register binds to their names. Each
 * reads the stored profile, checks its conditions and calls EditProfile only once they hold, so a
 * refusal leaves the profile unedited. Both outcomes answer with the blocks of CurrencyReply,
 * built from the stored profile on refusal and from the edited one on success.
 */
#include "backend/server/ShopScripts.h"

#include "backend/server/ProfileBlocks.h"
#include "backend/server/SoftCurrencyPrice.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

Json CurrencyReply(const Json& profile, bool success) {
  return {{"success", success},
          {"virtualCurrency", ProfileBlocks::Currencies(profile)},
          {"blueprints", ProfileBlocks::Blueprints(profile)}};
}

// Gives -1 for a missing or non-integer entry, the same value as for a skill not learned: skill 7
// of a five-entry list gives -1.
int SkillLevel(const Json& profile, int skill) {
  const Json skills = profile.value("skills", Json::array());
  const auto index = static_cast<std::size_t>(skill);
  return skills.is_array() && index < skills.size() && skills[index].is_number_integer() ? skills[index].get<int>() : -1;
}

}  // namespace

void ShopScripts::Register(ScriptRegistry& scripts) {
  scripts.Register("buyEnergy", &ShopScripts::BuyEnergy);
  scripts.Register("revive", &ShopScripts::Revive);
  scripts.Register("convertSCtoHC", &ShopScripts::ConvertSCtoHC);
}

ScriptReply ShopScripts::BuyEnergy(ScriptContext& ctx) {
  const EnergyRules& rules = ctx.content().energy;
  const Json& table = ctx.content().Table("energyData");
  const std::int64_t cost = ProfileBlocks::Int(table, "refillCost");
  const std::int64_t amount = ProfileBlocks::Int(table, "refillAmount");
  const Json& stored = ctx.Profile();
  // The recharge is worked out on a copy: a refusal shows it to the client without storing it, a
  // purchase writes it back below.
  Json energy = rules.Recharged(stored.value("energyData", Json::object()), ctx.nowMs());
  if (cost <= 0 || amount <= 0 || ProfileBlocks::Int(stored, "HC") < cost) {
    Json reply = CurrencyReply(stored, false);
    reply["energyData"] = rules.Reply(energy);
    return ScriptReply::Refused(std::move(reply));
  }
  Json& profile = ctx.EditProfile();
  ProfileBlocks::Add(profile, "HC", -cost);
  ProfileBlocks::Add(energy, "energy", amount);
  // A refill that reaches the maximum restarts energyTime at now; below it the time that Recharged
  // gave stays.
  if (ProfileBlocks::Int(energy, "energy") >= rules.maxEnergy()) energy["energyTime"] = ctx.nowMs();
  profile["energyData"] = energy;
  Json reply = CurrencyReply(profile, true);
  reply["energyData"] = rules.Reply(energy);
  return ScriptReply::Done(std::move(reply));
}

ScriptReply ShopScripts::Revive(ScriptContext& ctx) {
  const Json& stored = ctx.Profile();
  const Json security = stored.value("security", Json::object());
  // A run counts as open while its security block has a key. With 30 HC and one revive left, one
  // call succeeds and the next is refused.
  const bool runOpen = !security.value("key", std::string()).empty();
  if (!runOpen || ProfileBlocks::Int(security, "revives") <= 0 || ProfileBlocks::Int(stored, "HC") < kReviveCost) {
    return ScriptReply::Refused(CurrencyReply(stored, false));
  }
  Json& profile = ctx.EditProfile();
  ProfileBlocks::Add(profile, "HC", -kReviveCost);
  ProfileBlocks::Add(profile["security"], "revives", -1);
  return ScriptReply::Done(CurrencyReply(profile, true));
}

// Despite the name, this takes HC and credits SC: amount is the SC wanted, and its HC price is
// worked out here, not taken from the arguments.
ScriptReply ShopScripts::ConvertSCtoHC(ScriptContext& ctx) {
  const int amount = ctx.args().Int("amount");
  const Json& stored = ctx.Profile();
  const Json* catalog = ctx.content().catalog.Find("All" + ctx.content().versionSuffix);
  if (amount <= 0 || amount > kMaxConversion || !catalog) return ScriptReply::Refused(CurrencyReply(stored, false));
  const auto packs = SoftCurrencyPrice::PlayerPacks(*catalog, ctx.content().Table("skillsData"),
                                                    SkillLevel(stored, SoftCurrencyPrice::kBenefitsSkill));
  const auto cost = SoftCurrencyPrice::HcPrice(packs, amount);
  // HcPrice gives either no price or at least 1, so no conversion is free.
  if (!cost || ProfileBlocks::Int(stored, "HC") < *cost) return ScriptReply::Refused(CurrencyReply(stored, false));
  Json& profile = ctx.EditProfile();
  ProfileBlocks::Add(profile, "HC", -*cost);
  ProfileBlocks::Add(profile, "SC", amount);
  return ScriptReply::Done(CurrencyReply(profile, true));
}

}  // namespace backend::server
