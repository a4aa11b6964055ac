/*
 * Holds the SQL that builds and upgrades the server's SQLite database, one script per step of
 * user_version. An empty database needs both scripts in turn, while one at version 1 needs just
 * the second, which must therefore work on tables that already hold rows. Identities, sessions,
 * profiles and crate_rows reference an account and are deleted with it when SQLite's foreign key
 * enforcement is on; receipts and player_events carry a plain player_id and stay.
 */
#include "backend/server/Schema.h"

namespace backend::server {

const std::vector<std::string_view>& Schema::Migrations() {
  // An entry's position is its version, so changing or reordering one would leave databases
  // already past it different from new ones. In the second entry, both right-hand sides of the
  // UPDATE read the old row: data {"a":1,"items":[2]} becomes data {"a":1} with items [2], and a
  // profile without items gets NULL there.
  static const std::vector<std::string_view> migrations = {
      R"sql(
        CREATE TABLE accounts (
          player_id TEXT PRIMARY KEY,
          created_ms INTEGER NOT NULL,
          last_login_ms INTEGER,
          banned INTEGER NOT NULL DEFAULT 0
        );
        CREATE TABLE identities (
          kind TEXT NOT NULL,
          value TEXT NOT NULL,
          player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
          linked_ms INTEGER NOT NULL,
          PRIMARY KEY (kind, value)
        );
        CREATE INDEX identities_by_player ON identities(player_id, kind);
        CREATE TABLE sessions (
          ticket_hash BLOB PRIMARY KEY,
          player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
          created_ms INTEGER NOT NULL,
          expires_ms INTEGER NOT NULL
        );
        CREATE INDEX sessions_by_player ON sessions(player_id);
        CREATE TABLE profiles (
          player_id TEXT PRIMARY KEY REFERENCES accounts(player_id) ON DELETE CASCADE,
          data TEXT NOT NULL,
          revision INTEGER NOT NULL
        );
        CREATE TABLE receipts (
          order_id TEXT PRIMARY KEY,
          player_id TEXT NOT NULL,
          product_id TEXT NOT NULL,
          credited_hc INTEGER NOT NULL,
          price_rm INTEGER NOT NULL,
          validated_ms INTEGER NOT NULL
        );
        CREATE TABLE player_events (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          player_id TEXT NOT NULL,
          name TEXT NOT NULL,
          body TEXT NOT NULL,
          created_ms INTEGER NOT NULL
        );
        CREATE TABLE settings (
          name TEXT PRIMARY KEY,
          value TEXT NOT NULL
        );
      )sql",
      R"sql(
        ALTER TABLE profiles ADD COLUMN items TEXT;
        UPDATE profiles SET items = data -> '$.items', data = json_remove(data, '$.items');
        CREATE TABLE used_auth_codes (
          code_hash BLOB PRIMARY KEY,
          expires_ms INTEGER NOT NULL
        );
        CREATE INDEX used_auth_codes_by_expiry ON used_auth_codes(expires_ms);
        CREATE TABLE crate_rows (
          player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
          crate TEXT NOT NULL,
          paid INTEGER NOT NULL,
          last_ms INTEGER NOT NULL,
          PRIMARY KEY (player_id, crate)
        ) WITHOUT ROWID;
      )sql",
  };
  return migrations;
}

}  // namespace backend::server
