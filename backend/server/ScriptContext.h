#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "backend/server/Database.h"
#include "backend/server/FieldReader.h"
#include "backend/server/ProfileStore.h"
#include "backend/server/ServerContent.h"

namespace backend::server {

// What a script handler returns: its reply, and whether its changes are kept. A refusal is an
// ordinary reply (success false, or an error field) whose changes are all rolled back.
struct ScriptReply {
  nlohmann::json result;
  bool commit = true;

  static ScriptReply Done(nlohmann::json result) { return {std::move(result), true}; }
  static ScriptReply Refused(nlohmann::json result) { return {std::move(result), false}; }
};

// One script call as its handler sees it: the authenticated player, the argument map (in the order
// the client sent it), the server's time and content, and the player's profile inside the call's
// transaction.
class ScriptContext {
 public:
  ScriptContext(Transaction& tx, const ServerContent& content, ProfileStore& profiles, std::string playerId,
                std::string ticket, const nlohmann::ordered_json& arguments, std::int64_t nowMs);

  Transaction& tx() { return tx_; }
  const ServerContent& content() const { return content_; }
  ProfileStore& profiles() { return profiles_; }
  const std::string& playerId() const { return playerId_; }
  // The caller's session ticket, for comparison with one in the arguments. Never log or store it.
  const std::string& ticket() const { return ticket_; }
  const FieldReader& args() const { return args_; }
  std::int64_t nowMs() const { return nowMs_; }

  // The player's profile (made from the starting profile for an account that has none): as stored
  // until the first EditProfile, the edited one from then on. A reference taken before the first
  // edit is not to be used after it (the stored profile may have become the edited one).
  const nlohmann::json& Profile();
  // The same, to change: the profile is saved when the reply is committed.
  nlohmann::json& EditProfile();
  // Saves the profile when it was edited (the script channel calls it before committing).
  void SaveEdits();
  // The profile as it was loaded, to be let go of after the database work (freeing a large one
  // there would hold the connection).
  ProfileStore::Profile ReleaseLoaded() { return std::move(loaded_); }

 private:
  Transaction& tx_;
  const ServerContent& content_;
  ProfileStore& profiles_;
  std::string playerId_;
  std::string ticket_;
  FieldReader args_;
  std::int64_t nowMs_;
  ProfileStore::Profile loaded_;
  std::optional<ProfileStore::Edit> edit_;
};

}  // namespace backend::server
