#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/server/Database.h"

namespace backend::server {

// The operator's switches, kept in the database so that a running server sees them at once (also
// when another process sets them): maintenance, bans, ticket expiry.
class Admin {
 public:
  static void SetMaintenance(Database& db, bool on);
  static bool InMaintenance(Database& db);
  // False when there is no such account.
  static bool SetBanned(Database& db, const std::string& playerId, bool banned);
  // Expires the tickets of one account, or of all; how many.
  static int ExpireTickets(Database& db, std::int64_t nowMs, const std::optional<std::string>& playerId);
};

}  // namespace backend::server
