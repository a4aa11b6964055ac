/*
 * Holds the SQL for the accounts and identities tables as functions without state of their own,
 * which run in the caller's transaction and leave the commit to it. An identity row maps a kind
 * and value to one player id, so a login goes from FindByIdentity to Find. Create writes the
 * account row alone; without a Link after it, no identity leads to the new account.
 */
#include "backend/server/AccountStore.h"

#include <cctype>

#include "backend/server/SecureRandom.h"

namespace backend::server {

// These texts are stored in the kind column, so changing one would cut off the rows already
// written with it.
std::string_view AccountStore::KindName(IdentityKind kind) {
  switch (kind) {
    case IdentityKind::AndroidDevice: return "android-device";
    case IdentityKind::GameServices: return "game-services";
    case IdentityKind::Custom: return "custom";
  }
  return "unknown";
}

std::optional<Account> AccountStore::Find(Transaction& tx, std::string_view playerId) {
  auto query = tx.Query("SELECT created_ms, last_login_ms, banned FROM accounts WHERE player_id = ?1");
  query.Bind(1, playerId);
  if (!query.Step()) return std::nullopt;
  Account account{std::string(playerId), query.Int(0), std::nullopt, query.Int(2) != 0};
  // NULL means the account has not logged in yet; the test keeps that apart from a time of 0.
  if (!query.IsNull(1)) account.lastLoginMs = query.Int(1);
  return account;
}

std::optional<std::string> AccountStore::FindByIdentity(Transaction& tx, IdentityKind kind, std::string_view value) {
  auto query = tx.Query("SELECT player_id FROM identities WHERE kind = ?1 AND value = ?2");
  query.Bind(1, KindName(kind)).Bind(2, value);
  if (!query.Step()) return std::nullopt;
  return query.Text(0);
}

// An account can hold several custom ids. The earliest link is chosen, and the value settles ties
// within one millisecond, so the answer does not vary between calls.
std::optional<std::string> AccountStore::IdentityOf(Transaction& tx, std::string_view playerId, IdentityKind kind) {
  auto query = tx.Query(
      "SELECT value FROM identities WHERE player_id = ?1 AND kind = ?2 ORDER BY linked_ms, value LIMIT 1");
  query.Bind(1, playerId).Bind(2, KindName(kind));
  if (!query.Step()) return std::nullopt;
  return query.Text(0);
}

// Draws random ids until one is free. INSERT OR IGNORE changes no row when the id is taken, so Run
// does not return 1, the existing account stays as it was and the loop tries again.
Account AccountStore::Create(Transaction& tx, std::int64_t nowMs) {
  for (;;) {
    std::string playerId = SecureRandom::Hex(8);
    for (char& c : playerId) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto insert = tx.Query("INSERT OR IGNORE INTO accounts (player_id, created_ms) VALUES (?1, ?2)");
    if (insert.Bind(1, playerId).Bind(2, nowMs).Run() == 1) return Account{playerId, nowMs, std::nullopt, false};
  }
}

// Gives the identity to playerId even when another account holds it, renewing the link time.
// Ownership is not checked here; AccountApi::Link does that first.
void AccountStore::Link(Transaction& tx, IdentityKind kind, std::string_view value, std::string_view playerId,
                        std::int64_t nowMs) {
  auto upsert = tx.Query(
      "INSERT INTO identities (kind, value, player_id, linked_ms) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (kind, value) DO UPDATE SET player_id = excluded.player_id, linked_ms = excluded.linked_ms");
  upsert.Bind(1, KindName(kind)).Bind(2, value).Bind(3, playerId).Bind(4, nowMs).Run();
}

// Removes every identity of the kind from the player; having none is not an error.
void AccountStore::UnlinkKind(Transaction& tx, std::string_view playerId, IdentityKind kind) {
  auto remove = tx.Query("DELETE FROM identities WHERE player_id = ?1 AND kind = ?2");
  remove.Bind(1, playerId).Bind(2, KindName(kind)).Run();
}

// True only when this player held the identity. Kind and value are unique together, so at most one
// row can go.
bool AccountStore::Unlink(Transaction& tx, IdentityKind kind, std::string_view value, std::string_view playerId) {
  auto remove = tx.Query("DELETE FROM identities WHERE kind = ?1 AND value = ?2 AND player_id = ?3");
  return remove.Bind(1, KindName(kind)).Bind(2, value).Bind(3, playerId).Run() == 1;
}

void AccountStore::SetLastLogin(Transaction& tx, std::string_view playerId, std::int64_t nowMs) {
  auto update = tx.Query("UPDATE accounts SET last_login_ms = ?2 WHERE player_id = ?1");
  update.Bind(1, playerId).Bind(2, nowMs).Run();
}

// False when no such account exists. SQLite counts matched rows even if the value stays the same,
// so banning a banned account still gives true.
bool AccountStore::SetBanned(Transaction& tx, std::string_view playerId, bool banned) {
  auto update = tx.Query("UPDATE accounts SET banned = ?2 WHERE player_id = ?1");
  return update.Bind(1, playerId).Bind(2, banned ? 1 : 0).Run() == 1;
}

}  // namespace backend::server
