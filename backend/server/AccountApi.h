#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "backend/server/AccountStore.h"
#include "backend/server/FieldReader.h"
#include "backend/server/ServerState.h"

namespace backend::server {

// Logins, identity links and lookups, and the combined player information. Each call is one
// transaction; a refused one changes nothing.
class AccountApi {
 public:
  explicit AccountApi(ServerState& state) : state_(state) {}

  nlohmann::ordered_json LoginWithAndroidDevice(const FieldReader& body);
  nlohmann::ordered_json LoginWithGameServices(const FieldReader& body);
  nlohmann::ordered_json LoginWithCustomId(const FieldReader& body);

  nlohmann::ordered_json LinkAndroidDevice(const std::string& ticket, const FieldReader& body);
  nlohmann::ordered_json LinkGameServices(const std::string& ticket, const FieldReader& body);
  nlohmann::ordered_json LinkCustomId(const std::string& ticket, const FieldReader& body);
  nlohmann::ordered_json UnlinkCustomId(const std::string& ticket, const FieldReader& body);
  nlohmann::ordered_json LookupGameServices(const std::string& ticket, const FieldReader& body);

  nlohmann::ordered_json CombinedInfo(const std::string& ticket, const FieldReader& body);

 private:
  // A game-services server auth code and the user id it proves.
  struct AuthCode {
    std::string text;
    std::string subject;
    std::int64_t expiresMs = 0;
  };

  nlohmann::ordered_json Login(IdentityKind kind, const std::string& value, const FieldReader& body,
                               const AuthCode* code = nullptr);
  nlohmann::ordered_json Link(const std::string& ticket, IdentityKind kind, const std::string& value, bool force,
                              const AuthCode* code = nullptr);
  // Throws 1026 when the code proves nothing.
  AuthCode ReadAuthCode(const std::string& serverAuthCode) const;
  // Marks the code used inside the call's transaction; throws 1026 when it was used before.
  static void UseAuthCode(Transaction& tx, const AuthCode& code, std::int64_t nowMs);
  nlohmann::ordered_json Info(Transaction& tx, const std::string& playerId, const FieldReader& request);

  ServerState& state_;
};

}  // namespace backend::server
