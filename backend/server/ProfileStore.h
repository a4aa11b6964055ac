#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/server/Database.h"
#include "backend/server/ServerContent.h"

namespace backend::server {

// Each player's profile as one JSON document (the stored part of the "getAllUserData" reply), with
// a revision that grows by one at every save. Stored in two parts: its items (the bulk of a grown
// profile, changed by few calls) apart from everything else, and only the parts that changed are
// written. Parsed profiles are kept in memory by revision, so a call reads the database's revision
// and parses nothing when the profile is known; every profile write goes through here.
class ProfileStore {
 public:
  using Profile = std::shared_ptr<const nlohmann::json>;

  Profile Load(Transaction& tx, std::string_view playerId);
  // `before`, when given, is the profile as loaded: parts equal to it are not written again.
  void Save(Transaction& tx, std::string_view playerId, nlohmann::json profile, const nlohmann::json* before = nullptr);
  // The stored profile, or a new one from the starting profile (saved at once) when there is none.
  Profile LoadOrCreate(Transaction& tx, std::string_view playerId, const ServerContent& content, std::int64_t nowMs);
  // Drops what is kept in memory (the database closes, or another one opens).
  void Forget();

 private:
  static constexpr std::size_t kMaxKept = 4096;

  struct Kept {
    std::int64_t revision;
    Profile profile;
  };
  Profile Find(std::string_view playerId, std::int64_t revision);
  void Keep(std::string_view playerId, std::int64_t revision, Profile profile);

  std::mutex mutex_;
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace backend::server
