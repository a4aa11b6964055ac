#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "backend/server/FieldReader.h"
#include "backend/server/ServerState.h"

namespace backend::server {

// The item catalog and the title data, for logged-in players.
class ContentApi {
 public:
  explicit ContentApi(ServerState& state) : state_(state) {}

  nlohmann::ordered_json Catalog(const std::string& ticket, const FieldReader& body);
  nlohmann::ordered_json TitleData(const std::string& ticket, const FieldReader& body);

 private:
  void RequireSession(const std::string& ticket);

  ServerState& state_;
};

}  // namespace backend::server
