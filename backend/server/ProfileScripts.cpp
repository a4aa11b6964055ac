/*
 * Serves two read calls, one giving the stored profile with its energy recharged to now and the
 * other the server clock.
 */
#include "backend/server/ProfileScripts.h"

namespace backend::server {

void ProfileScripts::Register(ScriptRegistry& scripts) {
  scripts.Register("getAllUserData", &ProfileScripts::GetAllUserData);
  scripts.Register("pullInfo", &ProfileScripts::PullInfo);
}

ScriptReply ProfileScripts::GetAllUserData(ScriptContext& ctx) {
  const EnergyRules& energy = ctx.content().energy;
  const nlohmann::json& stored = ctx.Profile();
  const nlohmann::json recharged = energy.Recharged(stored.value("energyData", nlohmann::json::object()), ctx.nowMs());
  // A missing record compares as null, so it differs from a recharged object and gets stored; an
  // equal record spares the profile an edit.
  if (stored.value("energyData", nlohmann::json()) != recharged) ctx.EditProfile()["energyData"] = recharged;

  nlohmann::json reply = ctx.Profile();
  reply["id"] = ctx.playerId();
  reply["time"] = ctx.nowMs();
  reply["energyData"] = energy.Reply(recharged);
  return ScriptReply::Done(std::move(reply));
}

ScriptReply ProfileScripts::PullInfo(ScriptContext& ctx) { return ScriptReply::Done({{"playfabTime", ctx.nowMs()}}); }

}  // namespace backend::server
