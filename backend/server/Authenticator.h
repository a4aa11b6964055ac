#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backend/server/Database.h"

namespace backend::server {

// The session check of every call made on behalf of a logged-in player.
class Authenticator {
 public:
  // The ticket's player; throws ApiError: 1074 for no or an unknown ticket, 1153 for an expired
  // one, 1002 when the account is banned.
  static std::string Require(Transaction& tx, std::string_view ticket, std::int64_t nowMs);
};

}  // namespace backend::server
