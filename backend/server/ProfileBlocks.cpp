/*
 * Reads parts of a profile tolerantly and builds reply blocks with fixed keys. Int underlies the
 * others: a missing or non-integer number counts as 0, so a block has all its keys whatever the
 * profile holds. Items differs in that it gives access to the profile itself.
 */
#include "backend/server/ProfileBlocks.h"

namespace backend::server {

std::int64_t ProfileBlocks::Int(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return 0;
  const auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// A missing field starts from 0. Nothing stops the result going negative, so callers check the
// balance first, as UpgradeItem does.
void ProfileBlocks::Add(nlohmann::json& object, std::string_view key, std::int64_t amount) {
  object[std::string(key)] = Int(object, key) + amount;
}

nlohmann::json ProfileBlocks::Currencies(const nlohmann::json& profile) {
  return {{"HC", Int(profile, "HC")}, {"SC", Int(profile, "SC")}, {"SK", Int(profile, "SK")}, {"GK", Int(profile, "GK")}};
}

nlohmann::json ProfileBlocks::Blueprints(const nlohmann::json& profile) {
  const nlohmann::json blueprints = profile.value("blueprints", nlohmann::json::object());
  return {{"armor", Int(blueprints, "armor")},
          {"weapon", Int(blueprints, "weapon")},
          {"tech", Int(blueprints, "tech")},
          {"drone", Int(blueprints, "drone")}};
}

nlohmann::json ProfileBlocks::RewardedVideo(const nlohmann::json& profile) {
  const nlohmann::json video = profile.value("rewardedVideoData", nlohmann::json::object());
  nlohmann::json block = nlohmann::json::object();
  for (const char* key : {"energyCount", "energyResetTime", "lastVideoTime", "silverCrateResetTime", "goldenCrateResetTime"}) {
    block[key] = Int(video, key);
  }
  return block;
}

// The reference points into the profile, and a missing or wrong-typed "items" is replaced by an
// empty array, so even a lookup can change it.
nlohmann::json& ProfileBlocks::Items(nlohmann::json& profile) {
  nlohmann::json& items = profile["items"];
  if (!items.is_array()) items = nlohmann::json::array();
  return items;
}

}  // namespace backend::server
