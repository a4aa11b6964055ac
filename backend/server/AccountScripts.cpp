/*
 * Implements three server scripts on player profiles and registers them under the names that
 * clients call. A handler reads its arguments from ctx.args(), changes a profile in place through
 * ctx.EditProfile() and answers with a ScriptReply.
 */
#include "backend/server/AccountScripts.h"

#include <cctype>

#include "backend/server/AccountStore.h"
#include "backend/server/PlayerNameRules.h"
#include "backend/server/ProfileBlocks.h"
#include "backend/server/ProfileStore.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

}  // namespace

void AccountScripts::Register(ScriptRegistry& scripts) {
  scripts.Register("changePlayerName", &AccountScripts::ChangePlayerName);
  scripts.Register("getPlayerInfoSmall", &AccountScripts::GetPlayerInfoSmall);
  scripts.Register("resetProfile", &AccountScripts::ResetProfile);
}

// Sizes here are in bytes, so three is the least: one for the name and two for the country.
// "AnnaDE" splits into "Anna" and "DE", while "Anna1E" fails on the digit. Lower-case letters
// pass, and the pair is not looked up in a list of countries.
bool AccountScripts::IsNameWithCountry(std::string_view text) {
  if (text.size() < 3) return false;
  const std::string_view country = text.substr(text.size() - 2);
  // The casts matter because isalpha is undefined for negative values, which UTF-8 bytes above
  // 0x7F are where char is signed.
  if (!std::isalpha(static_cast<unsigned char>(country[0])) || !std::isalpha(static_cast<unsigned char>(country[1]))) {
    return false;
  }
  const auto name = PlayerNameRules::Decode(text.substr(0, text.size() - 2));
  // The limit applies to the decoded name, so letters of several bytes count once each.
  return name && !name->empty() && name->size() <= kMaxNameCharacters && PlayerNameRules::IsShowable(*name);
}

ScriptReply AccountScripts::ChangePlayerName(ScriptContext& ctx) {
  const std::string text = ctx.args().Text("name", 256);
  // Refused before EditProfile is called, so a bad name leaves the profile alone.
  if (!IsNameWithCountry(text)) return ScriptReply::Refused({{"success", false}, {"status", ""}});
  Json& profile = ctx.EditProfile();
  profile["name"] = text.substr(0, text.size() - 2);
  profile["country"] = text.substr(text.size() - 2);
  return ScriptReply::Done({{"success", true}, {"status", text}});
}

ScriptReply AccountScripts::GetPlayerInfoSmall(ScriptContext& ctx) {
  const std::string userId = ctx.args().Id("userId");
  if (!AccountStore::Find(ctx.tx(), userId)) {
    // An unknown player is a normal answer with flags set, not a refused script.
    return ScriptReply::Done({{"name", ""}, {"country", ""}, {"level", 0}, {"error", true}, {"accountDontExist", true}});
  }
  const auto stored = ctx.profiles().Load(ctx.tx(), userId);
  // An account may have no stored profile; the empty object then gives an empty name and country.
  const Json profile = stored ? *stored : Json::object();
  return ScriptReply::Done({{"name", profile.value("name", std::string())},
                            {"country", profile.value("country", std::string())},
                            {"level", ctx.content().LevelOf(ProfileBlocks::Int(profile, "xp"))},
                            {"error", false},
                            {"accountDontExist", false}});
}

ScriptReply AccountScripts::ResetProfile(ScriptContext& ctx) {
  // Assigns over the whole profile, so nothing of the old one is merged in. The account row and
  // its identities are not touched here.
  ctx.EditProfile() = ctx.content().newPlayer.Make(ctx.nowMs(), ctx.content().energy);
  return ScriptReply::Done({{"success", true}});
}

}  // namespace backend::server
