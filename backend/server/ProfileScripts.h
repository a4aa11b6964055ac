#pragma once

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// The profile reads: "getAllUserData" (the whole profile, energy brought up to date) and "pullInfo"
// (the server clock).
class ProfileScripts {
 public:
  static void Register(ScriptRegistry& scripts);

  static ScriptReply GetAllUserData(ScriptContext& ctx);
  static ScriptReply PullInfo(ScriptContext& ctx);
};

}  // namespace backend::server
