/*
 * Stores one event per request: the name is checked before any database work, while the ticket
 * check, the body check and the insert share one piece of work, so a failure in any of them stores
 * nothing.
 */
#include "backend/server/EventApi.h"

#include "backend/server/ApiError.h"
#include "backend/server/Authenticator.h"

namespace backend::server {

namespace {

constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxBody = 32 * 1024;

}  // namespace

nlohmann::ordered_json EventApi::Write(const std::string& ticket, const FieldReader& body) {
  const std::string name = body.Id("eventName", kMaxName);
  const std::int64_t now = state_.Now();

  return state_.db->Run([&](Transaction& tx) -> nlohmann::ordered_json {
    const std::string playerId = Authenticator::Require(tx, ticket, now);
    const std::string eventBody = body.Object("body").dump();  // only a known caller's
    // Measured on the text as dumped again, not as received; exactly 32,768 bytes still passes.
    if (eventBody.size() > kMaxBody) throw ApiError(ErrorCode::InvalidRequest, "the event body is too large");
    auto insert = tx.Query("INSERT INTO player_events (player_id, name, body, created_ms) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, playerId).Bind(2, name).Bind(3, eventBody).Bind(4, now).Run();
    // The connection runs one piece of work at a time, so no other caller's insert can come
    // between and change this id.
    auto id = tx.Query("SELECT last_insert_rowid()");
    id.Step();
    const std::string eventId = std::to_string(id.Int(0));
    tx.Commit();
    return {{"eventId", eventId}};
  });
}

}  // namespace backend::server
