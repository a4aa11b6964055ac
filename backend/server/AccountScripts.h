#pragma once

#include <string>
#include <string_view>

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// The account's own records: "changePlayerName", "getPlayerInfoSmall" (another player's name,
// country and level) and "resetProfile" (back to the starting profile).
class AccountScripts {
 public:
  static constexpr std::size_t kMaxNameCharacters = 20;

  static void Register(ScriptRegistry& scripts);

  static ScriptReply ChangePlayerName(ScriptContext& ctx);
  static ScriptReply GetPlayerInfoSmall(ScriptContext& ctx);
  static ScriptReply ResetProfile(ScriptContext& ctx);

  // Whether `text` is a display name followed by a two-letter country code: the name 1 to
  // 1 to kMaxNameCharacters characters of valid UTF-8 that PlayerNameRules lets others see.
  static bool IsNameWithCountry(std::string_view text);
};

}  // namespace backend::server
