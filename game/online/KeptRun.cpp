/*
 * Turns a finished run into JSON text and back. Text and Parse share the four field names, so a
 * change to one needs the same change in the other, and runs already stored must still parse.
 */
#include "game/online/KeptRun.h"

#include <cstdint>

#include "engine/core/Debug.h"
#include "game/online/MyProfile.h"

std::string KeptRun::Text(const BackendUtils::Arguments& args, const GameSecurity& security) {
  const BackendUtils::Arguments kept = {
      {"args", args}, {"key", security.key}, {"time", security.time}, {"iterations", security.iterations}};
  return kept.dump();
}

std::optional<KeptRun> KeptRun::Parse(std::string_view text) {
  // With exceptions off, bad JSON yields a discarded value, which is not an object and so ends at
  // the log line below.
  const auto kept = BackendUtils::Arguments::parse(text, nullptr, false);
  const auto field = [&kept](const char* name) -> const BackendUtils::Arguments* {
    const auto it = kept.find(name);
    return it == kept.end() ? nullptr : &*it;
  };
  if (kept.is_object()) {
    const auto *args = field("args"), *key = field("key"), *time = field("time"), *iterations = field("iterations");
    // Types are checked before the values are read, because get would throw on a wrong one.
    // Iterations of 0 to 1000 pass; 1001 is refused.
    if (args && args->is_object() && key && key->is_string() && time && time->is_number_integer() && iterations &&
        iterations->is_number_integer() && iterations->get<std::int64_t>() >= 0 &&
        iterations->get<std::int64_t>() <= 1000) {
      Ferrovane::Json::GameSecurity wire;
      wire.key = key->get<std::string>();
      wire.time = time->get<std::int64_t>();
      wire.iterations = iterations->get<int>();
      return KeptRun{*args, GameSecurity(wire)};
    }
  }
  engine::Debug::LogError(std::string("MyProfile: the kept run in \"") + MyProfile::kPendingGameOverKey +
                          "\" does not parse; it is left as it is");
  return std::nullopt;
}
