#include "backend/server/AccountScripts.h"

#include <cctype>

#include "backend/server/AccountStore.h"
#include "backend/server/ProfileBlocks.h"
#include "backend/server/ProfileStore.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

// The number of characters of valid UTF-8 without control characters; none otherwise.
std::optional<std::size_t> PrintableCharacters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return std::nullopt;
    i += length;
  }
  return count;
}

}  // namespace

void AccountScripts::Register(ScriptRegistry& scripts) {
  scripts.Register("changePlayerName", &AccountScripts::ChangePlayerName);
  scripts.Register("getPlayerInfoSmall", &AccountScripts::GetPlayerInfoSmall);
  scripts.Register("resetProfile", &AccountScripts::ResetProfile);
}

bool AccountScripts::IsNameWithCountry(std::string_view text) {
  if (text.size() < 3) return false;
  const std::string_view country = text.substr(text.size() - 2);
  if (!std::isalpha(static_cast<unsigned char>(country[0])) || !std::isalpha(static_cast<unsigned char>(country[1]))) {
    return false;
  }
  const auto characters = PrintableCharacters(text.substr(0, text.size() - 2));
  return characters && *characters >= 1 && *characters <= kMaxNameCharacters;
}

ScriptReply AccountScripts::ChangePlayerName(ScriptContext& ctx) {
  const std::string text = ctx.args().Text("name", 256);
  if (!IsNameWithCountry(text)) return ScriptReply::Refused({{"success", false}, {"status", ""}});
  Json& profile = ctx.EditProfile();
  profile["name"] = text.substr(0, text.size() - 2);
  profile["country"] = text.substr(text.size() - 2);
  return ScriptReply::Done({{"success", true}, {"status", text}});
}

ScriptReply AccountScripts::GetPlayerInfoSmall(ScriptContext& ctx) {
  const std::string userId = ctx.args().Id("userId");
  if (!AccountStore::Find(ctx.tx(), userId)) {
    return ScriptReply::Done({{"name", ""}, {"country", ""}, {"level", 0}, {"error", true}, {"accountDontExist", true}});
  }
  const Json profile = ProfileStore::Load(ctx.tx(), userId).value_or(Json::object());
  return ScriptReply::Done({{"name", profile.value("name", std::string())},
                            {"country", profile.value("country", std::string())},
                            {"level", ctx.content().LevelOf(ProfileBlocks::Int(profile, "xp"))},
                            {"error", false},
                            {"accountDontExist", false}});
}

ScriptReply AccountScripts::ResetProfile(ScriptContext& ctx) {
  ctx.EditProfile() = ctx.content().newPlayer.Make(ctx.nowMs(), ctx.content().energy);
  return ScriptReply::Done({{"success", true}});
}

}  // namespace backend::server
