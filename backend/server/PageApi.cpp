/*
 * Builds the three plain pages from the shared server state. The pages return a status, a body and
 * a content type, which HttpRoutes writes out unchanged.
 */
#include "backend/server/PageApi.h"

#include <nlohmann/json.hpp>

#include "backend/Codec.h"
#include "backend/Digest.h"
#include "backend/IdentityToken.h"
#include "backend/server/Admin.h"

namespace backend::server {

PageApi::Page PageApi::Status() { return {200, Admin::InMaintenance(*state_.db) ? "um" : "ok"}; }

PageApi::Page PageApi::Version() {
  // The record's text is sent exactly as stored, without parsing it here.
  const std::string* record = state_.content->titleData.Find("forceUpdate");
  if (!record) return {404, "no version record"};
  return {200, *record, "application/json"};
}

PageApi::Page PageApi::TokenInfo(const std::string& idToken) {
  const auto claims = IdentityToken::Read(*state_.identityKey, idToken);
  // Now() is in milliseconds and the expiry in seconds. A token expiring at 1000 is already
  // refused when Now() is 1000000. Tokens of another use are refused as well, with the same answer
  // for each cause.
  if (!claims || claims->use != IdentityToken::kIdToken || claims->expiresAt <= state_.Now() / 1000) {
    return {400, nlohmann::json{{"error_description", "Invalid Value"}}.dump(), "application/json"};
  }
  const std::string tokenHash = Digest::Sha256(idToken);
  const nlohmann::json reply = {{"iss", claims->issuer},
                                {"iat", std::to_string(claims->issuedAt)},
                                {"exp", std::to_string(claims->expiresAt)},
                                {"at_hash", Codec::Base64Url(tokenHash.substr(0, 16))},
                                {"aud", claims->audience},
                                {"sub", claims->subject},
                                {"azp", claims->audience},
                                {"alg", "EdDSA"},
                                {"kid", state_.identityKey->KeyId()},
                                {"error_description", ""}};
  return {200, reply.dump(), "application/json"};
}

}  // namespace backend::server
