#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "backend/server/FieldReader.h"
#include "backend/server/ServerState.h"

namespace backend::server {

// Runs a server script by name for the logged-in player, inside one transaction. An unknown
// script, revision or bad argument is a 1210 error; a script that fails inside gives a result
// without a function result (and keeps nothing).
class ScriptApi {
 public:
  explicit ScriptApi(ServerState& state) : state_(state) {}

  nlohmann::ordered_json Execute(const std::string& ticket, const FieldReader& body);

 private:
  ServerState& state_;
};

}  // namespace backend::server
