#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "backend/server/FieldReader.h"
#include "backend/server/ServerState.h"

namespace backend::server {

// Player events: a name and a JSON object body, stored for the logged-in player.
class EventApi {
 public:
  explicit EventApi(ServerState& state) : state_(state) {}

  nlohmann::ordered_json Write(const std::string& ticket, const FieldReader& body);

 private:
  ServerState& state_;
};

}  // namespace backend::server
