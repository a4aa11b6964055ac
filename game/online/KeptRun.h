#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/GameSecurity.h"
#include "game/online/BackendUtils.h"

// The finished run kept in the stored setting "pendingGameOver" for a resend: its arguments
// (without the channel's keys) and the security block its hash is made with.
struct KeptRun {
  BackendUtils::Arguments args;
  GameSecurity security;

  // The stored text of a run.
  static std::string Text(const BackendUtils::Arguments& args, const GameSecurity& security);
  // The run in `text`; none (logged) when it does not parse.
  static std::optional<KeptRun> Parse(std::string_view text);
};
