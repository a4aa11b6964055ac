/*
 * Turns a session ticket into a player id within the caller's transaction, checking the ticket
 * first and its account second. It throws at the first check that fails, so an id that comes back
 * had an account without a ban.
 */
#include "backend/server/Authenticator.h"

#include "backend/server/AccountStore.h"
#include "backend/server/ApiError.h"
#include "backend/server/SessionTickets.h"

namespace backend::server {

std::string Authenticator::Require(Transaction& tx, std::string_view ticket, std::int64_t nowMs) {
  const auto check = SessionTickets::Find(tx, ticket, nowMs);
  if (check.status == SessionTickets::Status::Unknown) {
    throw ApiError(ErrorCode::NotAuthenticated, "not authenticated: log in first");
  }
  if (check.status == SessionTickets::Status::Expired) {
    throw ApiError(ErrorCode::ExpiredTicket, "the session ticket has expired: log in again");
  }
  // The account is read on each call, so a ban also stops tickets issued before it.
  const auto account = AccountStore::Find(tx, check.playerId);
  if (!account) throw ApiError(ErrorCode::NotAuthenticated, "not authenticated: the account is gone");
  if (account->banned) throw ApiError(ErrorCode::AccountBanned, "the account is banned");
  return check.playerId;
}

}  // namespace backend::server
