/*
 * Answers two read-only requests from the loaded content: each reads its field from the body
 * first, then has the ticket checked, and only then looks up the answer.
 */
#include "backend/server/ContentApi.h"

#include "backend/server/ApiError.h"
#include "backend/server/Authenticator.h"

namespace backend::server {

void ContentApi::RequireSession(const std::string& ticket) {
  // Nothing here calls Commit, so the check leaves no changes behind; what Require throws comes
  // out of Run and ends the request.
  state_.db->Run([&](Transaction& tx) {
    Authenticator::Require(tx, ticket, state_.Now());
  });
}

nlohmann::ordered_json ContentApi::Catalog(const std::string& ticket, const FieldReader& body) {
  const std::string version = body.Id("catalogVersion");
  RequireSession(ticket);
  const nlohmann::json* catalog = state_.content->catalog.Find(version);
  if (!catalog) throw ApiError(ErrorCode::InvalidRequest, "there is no catalog of that version");
  return *catalog;
}

nlohmann::ordered_json ContentApi::TitleData(const std::string& ticket, const FieldReader& body) {
  const auto keys = body.Has("keys") ? body.TextList("keys") : std::vector<std::string>{};
  RequireSession(ticket);
  return {{"data", state_.content->titleData.Select(keys)}};
}

}  // namespace backend::server
