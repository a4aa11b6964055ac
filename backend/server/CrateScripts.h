#pragma once

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// "openCrate": a "silver" or "golden" crate opened with a key, with HC (the title data's price of
// the k-th paid opening in a row) or free after a rewarded video once the crate's video wait has
// passed. It grants one new item (any equipment but drones) of a rarity drawn by the crate's
// chances.
class CrateScripts {
 public:
  static void Register(ScriptRegistry& scripts);

  static ScriptReply OpenCrate(ScriptContext& ctx);
};

}  // namespace backend::server
