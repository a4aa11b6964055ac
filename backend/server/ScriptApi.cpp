/*
 * Turns a request for a named script into one database transaction: the ticket is checked, the
 * handler is found and run on a ScriptContext, and its edits are saved and committed if its reply
 * asks for that. An ApiError leaves as an exception, while another std::exception becomes a reply
 * with an error field.
 */
#include "backend/server/ScriptApi.h"

#include "engine/core/Debug.h"
#include "backend/server/ApiError.h"
#include "backend/server/Authenticator.h"
#include "backend/server/ScriptContext.h"

namespace backend::server {

nlohmann::ordered_json ScriptApi::Execute(const std::string& ticket, const FieldReader& body) {
  const std::string name = body.Id("function");
  const auto revision = body.OptionalLong("revision");
  const std::int64_t now = state_.Now();

  // The reply is put together after the database work, so that copying a large result does not
  // hold the connection.
  struct Outcome {
    nlohmann::json result;
    bool failed = false;
    ProfileStore::Profile released;
  };
  Outcome outcome = state_.db->Run([&](Transaction& tx) -> Outcome {
    const std::string playerId = Authenticator::Require(tx, ticket, now);
    const nlohmann::ordered_json arguments = body.Object("arguments");  // only a known caller's
    const ScriptHandler* handler = state_.scripts.Find(name);
    if (!handler) throw ApiError(ErrorCode::ScriptRequestError, "there is no server script of that name");
    if (revision && *revision != state_.options.scriptRevision) {
      throw ApiError(ErrorCode::ScriptRequestError, "there is no such script revision");
    }
    ScriptContext context(tx, *state_.content, state_.profiles, playerId, ticket, arguments, now);
    try {
      ScriptReply result = (*handler)(context);
      // SaveEdits writes through this transaction, so it has to come before Commit; a refused
      // reply skips both.
      if (result.commit) {
        context.SaveEdits();
        tx.Commit();
      }
      // The loaded profile travels out in the Outcome, so it is freed when Execute ends, after Run
      // has returned.
      return {std::move(result.result), false, context.ReleaseLoaded()};
    } catch (const ApiError&) {
      throw;
    } catch (const std::exception& e) {
      // The exception's text goes to the log alone; the client gets a fixed message.
      engine::Debug::LogError("backend: server script " + name + " failed: " + e.what());
      return {nullptr, true, context.ReleaseLoaded()};
    }
  });
  nlohmann::ordered_json reply = {{"function", name}, {"revision", state_.options.scriptRevision}};
  if (outcome.failed) {
    reply["error"] = {{"name", "ScriptFailed"}, {"message", "the server script failed"}};
  } else {
    reply["result"] = std::move(outcome.result);
  }
  return reply;
}

}  // namespace backend::server
