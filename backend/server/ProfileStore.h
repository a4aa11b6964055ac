#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "backend/server/Database.h"
#include "backend/server/ServerContent.h"

namespace backend::server {

// Each player's profile as one JSON document (the stored part of the "getAllUserData" reply), with
// a revision that grows by one at every save.
class ProfileStore {
 public:
  static std::optional<nlohmann::json> Load(Transaction& tx, std::string_view playerId);
  static void Save(Transaction& tx, std::string_view playerId, const nlohmann::json& profile);
  // The stored profile, or a new one from the starting profile (saved at once) when there is none.
  static nlohmann::json LoadOrCreate(Transaction& tx, std::string_view playerId, const ServerContent& content,
                                     std::int64_t nowMs);
  static std::int64_t Revision(Transaction& tx, std::string_view playerId);
};

}  // namespace backend::server
