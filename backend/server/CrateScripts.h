#pragma once

#include <cstdint>

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// "openCrate": a "silver" or "golden" crate opened with a key, with HC (the title data's price of
// the k-th paid opening in a row) or free after a rewarded video once the crate's video wait has
// passed. It grants one new item (any equipment but drones) of a rarity drawn by the crate's
// chances. The row is the server's own count: HC openings of that crate each less than
// kRowGapMs after the one before (the client's "openCount" is read but not trusted).
class CrateScripts {
 public:
  static constexpr std::int64_t kRowGapMs = 60'000;

  static void Register(ScriptRegistry& scripts);

  static ScriptReply OpenCrate(ScriptContext& ctx);
};

}  // namespace backend::server
