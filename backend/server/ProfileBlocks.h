#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace backend::server {

// The blocks of a stored profile that replies carry, always complete (a missing field reads 0), and
// small reads and writes of its numbers.
class ProfileBlocks {
 public:
  // {"HC", "SC", "SK", "GK"}: the player's totals.
  static nlohmann::json Currencies(const nlohmann::json& profile);
  // {"armor", "weapon", "tech", "drone"}.
  static nlohmann::json Blueprints(const nlohmann::json& profile);
  // {"energyCount", "energyResetTime", "lastVideoTime", "silverCrateResetTime", "goldenCrateResetTime"}.
  static nlohmann::json RewardedVideo(const nlohmann::json& profile);
  // The profile's owned items (made an empty array when missing).
  static nlohmann::json& Items(nlohmann::json& profile);
  // An integer field of an object; 0 when absent or not an integer.
  static std::int64_t Int(const nlohmann::json& object, std::string_view key);
  // Adds to an integer field (made when absent).
  static void Add(nlohmann::json& object, std::string_view key, std::int64_t amount);
};

}  // namespace backend::server
