/*
 * Writes and reads the operator's switches, each call in a database transaction of its own. The
 * calls that change something commit before they return, while InMaintenance only reads and ends
 * without a commit.
 */
#include "backend/server/Admin.h"

#include "backend/server/AccountStore.h"
#include "backend/server/SessionTickets.h"

namespace backend::server {

void Admin::SetMaintenance(Database& db, bool on) {
  db.Run([&](Transaction& tx) {
    auto upsert = tx.Query(
        "INSERT INTO settings (name, value) VALUES ('maintenance', ?1) "
        "ON CONFLICT (name) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, on ? "on" : "off").Run();
    tx.Commit();
  });
}

bool Admin::InMaintenance(Database& db) {
  return db.Run([&](Transaction& tx) -> bool {
    auto query = tx.Query("SELECT value FROM settings WHERE name = 'maintenance'");
    // Without a row, as in a database where the switch was never set, the server counts as not in
    // maintenance.
    return query.Step() && query.Text(0) == "on";
  });
}

bool Admin::SetBanned(Database& db, const std::string& playerId, bool banned) {
  return db.Run([&](Transaction& tx) -> bool {
    const bool found = AccountStore::SetBanned(tx, playerId, banned);
    tx.Commit();
    return found;
  });
}

int Admin::ExpireTickets(Database& db, std::int64_t nowMs, const std::optional<std::string>& playerId) {
  return db.Run([&](Transaction& tx) -> int {
    // Without a player id, nullopt asks for the tickets of all accounts to be expired.
    const int count = playerId ? SessionTickets::ExpireAll(tx, nowMs, std::string_view(*playerId))
                               : SessionTickets::ExpireAll(tx, nowMs, std::nullopt);
    tx.Commit();
    return count;
  });
}

}  // namespace backend::server
