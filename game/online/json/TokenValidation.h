#pragma once

#include <string>

#include "game/online/json/WireMapping.h"

namespace Ferrovane::Json {

// The token-info endpoint's check of a game-services identity token. `sub` is the account's user
// id; a non-empty `error_description` means the token was refused.
struct TokenValidation {
  std::string iss;
  std::string iat;
  std::string exp;
  std::string at_hash;
  std::string aud;
  std::string sub;
  std::string azp;
  std::string alg;
  std::string kid;
  std::string error_description;

  bool operator==(const TokenValidation&) const = default;
};
FERROVANE_JSON_RECORD(TokenValidation, iss, iat, exp, at_hash, aud, sub, azp, alg, kid, error_description)

}  // namespace Ferrovane::Json
