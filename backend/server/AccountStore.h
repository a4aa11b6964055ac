#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/server/Database.h"

namespace backend::server {

// The kinds of identity an account can be reached by. Android device and game-services ids are one
// per account; an account may hold several custom ids (link codes).
enum class IdentityKind { AndroidDevice, GameServices, Custom };

struct Account {
  std::string playerId;
  std::int64_t createdMs = 0;
  std::optional<std::int64_t> lastLoginMs;
  bool banned = false;
};

// Accounts and the identities linked to them.
class AccountStore {
 public:
  static std::optional<Account> Find(Transaction& tx, std::string_view playerId);
  // The account an identity belongs to.
  static std::optional<std::string> FindByIdentity(Transaction& tx, IdentityKind kind, std::string_view value);
  // The account's identity of `kind` (the first linked one for custom ids).
  static std::optional<std::string> IdentityOf(Transaction& tx, std::string_view playerId, IdentityKind kind);

  // A new account with a fresh random player id.
  static Account Create(Transaction& tx, std::int64_t nowMs);
  // Links `value` to the account, taking it from any other account that had it.
  static void Link(Transaction& tx, IdentityKind kind, std::string_view value, std::string_view playerId,
                   std::int64_t nowMs);
  // Removes every identity of `kind` from the account.
  static void UnlinkKind(Transaction& tx, std::string_view playerId, IdentityKind kind);
  // False when the account does not hold that identity.
  static bool Unlink(Transaction& tx, IdentityKind kind, std::string_view value, std::string_view playerId);

  static void SetLastLogin(Transaction& tx, std::string_view playerId, std::int64_t nowMs);
  // False when there is no such account.
  static bool SetBanned(Transaction& tx, std::string_view playerId, bool banned);

  static std::string_view KindName(IdentityKind kind);
};

}  // namespace backend::server
