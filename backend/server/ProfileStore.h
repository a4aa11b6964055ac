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
// profile, changed by few calls) apart from everything else, and the items are written only when
// they changed. Parsed profiles are kept in memory by revision, so a call reads the database's
// revision and parses nothing when the profile is known; every profile write goes through here.
class ProfileStore {
 public:
  using Profile = std::shared_ptr<const nlohmann::json>;

  // A profile taken to be changed, and its items as stored ("" without items; none when unknown).
  struct Edit {
    nlohmann::json profile;
    std::optional<std::string> storedItems;
  };

  Profile Load(Transaction& tx, std::string_view playerId);
  // `loaded` (from Load) to change. When nothing else holds it, it is taken rather than copied and
  // no longer kept (a work that then rolls back leaves nothing stale): `loaded` is spent either way.
  Edit Take(std::string_view playerId, const Profile& loaded);
  void Save(Transaction& tx, std::string_view playerId, nlohmann::json profile,
            const std::optional<std::string>& storedItems = std::nullopt);
  // The stored profile, or a new one from the starting profile (saved at once) when there is none.
  Profile LoadOrCreate(Transaction& tx, std::string_view playerId, const ServerContent& content, std::int64_t nowMs);
  // Drops what is kept in memory (the database closes, or another one opens).
  void Forget();

 private:
  static constexpr std::size_t kMaxKept = 4096;

  struct Kept {
    std::int64_t revision;
    Profile profile;
    std::string items;  // as stored
  };
  Profile Find(std::string_view playerId, std::int64_t revision);
  void Keep(std::string_view playerId, std::int64_t revision, Profile profile, std::string items);

  std::mutex mutex_;
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace backend::server
