#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/server/Database.h"

namespace backend::server {

// Session tickets: 32 random bytes in hex, handed to the client once and stored only as their
// SHA-256, each with an expiry.
class SessionTickets {
 public:
  enum class Status { Valid, Unknown, Expired };
  struct Check {
    Status status = Status::Unknown;
    std::string playerId;  // set unless Unknown
  };

  // A new ticket for the account; the only time the ticket exists in the clear on the server.
  static std::string Issue(Transaction& tx, std::string_view playerId, std::int64_t nowMs, std::int64_t lifetimeMs);
  static Check Find(Transaction& tx, std::string_view ticket, std::int64_t nowMs);
  // Makes every live ticket (of one account when given) expired now; how many there were.
  static int ExpireAll(Transaction& tx, std::int64_t nowMs, std::optional<std::string_view> playerId);
  // Forgets tickets that expired before `beforeMs`.
  static void DropExpired(Transaction& tx, std::int64_t beforeMs);
};

}  // namespace backend::server
