/*
 * Keeps sessions as rows found by the hash of their ticket. Issue writes a row, and Find hashes
 * the presented ticket to look it up again. ExpireAll ends sessions but leaves their rows, so Find
 * answers Expired and not Unknown until DropExpired deletes them.
 */
#include "backend/server/SessionTickets.h"

#include "backend/Digest.h"
#include "backend/server/SecureRandom.h"

namespace backend::server {

std::string SessionTickets::Issue(Transaction& tx, std::string_view playerId, std::int64_t nowMs,
                                  std::int64_t lifetimeMs) {
  std::string ticket = SecureRandom::Hex(32);
  auto insert = tx.Query(
      "INSERT INTO sessions (ticket_hash, player_id, created_ms, expires_ms) VALUES (?1, ?2, ?3, ?4)");
  insert.BindBlob(1, Digest::Sha256(ticket)).Bind(2, playerId).Bind(3, nowMs).Bind(4, nowMs + lifetimeMs).Run();
  return ticket;
}

SessionTickets::Check SessionTickets::Find(Transaction& tx, std::string_view ticket, std::int64_t nowMs) {
  if (ticket.empty()) return {};
  auto query = tx.Query("SELECT player_id, expires_ms FROM sessions WHERE ticket_hash = ?1");
  query.BindBlob(1, Digest::Sha256(ticket));
  if (!query.Step()) return {};
  // The moment of expiry is already too late: issued at 1000 for 500 ms, a ticket is Valid at 1499
  // and Expired at 1500.
  return Check{nowMs < query.Int(1) ? Status::Valid : Status::Expired, query.Text(0)};
}

int SessionTickets::ExpireAll(Transaction& tx, std::int64_t nowMs, std::optional<std::string_view> playerId) {
  if (playerId) {
    // The expires_ms test keeps tickets that had already run out from being counted or given a
    // later expiry.
    auto update = tx.Query("UPDATE sessions SET expires_ms = ?1 WHERE player_id = ?2 AND expires_ms > ?1");
    return update.Bind(1, nowMs).Bind(2, *playerId).Run();
  }
  auto update = tx.Query("UPDATE sessions SET expires_ms = ?1 WHERE expires_ms > ?1");
  return update.Bind(1, nowMs).Run();
}

void SessionTickets::DropExpired(Transaction& tx, std::int64_t beforeMs) {
  auto remove = tx.Query("DELETE FROM sessions WHERE expires_ms < ?1");
  remove.Bind(1, beforeMs).Run();
}

}  // namespace backend::server
