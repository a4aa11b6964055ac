/*
 * Validates a starting profile once and then makes a fresh copy of it for each new account. The
 * constructor is private, so an instance comes from Load and its template has passed HasShape
 * before Make can use it. Make leaves the template unchanged and sets the parts that depend on the
 * moment of creation.
 */
#include "backend/server/NewPlayerProfile.h"

#include "backend/server/JsonFile.h"
#include "backend/server/SecureRandom.h"

namespace backend::server {

namespace {

// Fields a profile must have, with the JSON kind each must be.
bool HasShape(const nlohmann::json& profile, std::string& missing) {
  // The parser types non-negative integers as number_unsigned, so the exact comparison below
  // rejects -1 and 1.5 for these fields.
  const std::pair<const char*, nlohmann::json::value_t> required[] = {
      {"name", nlohmann::json::value_t::string},         {"country", nlohmann::json::value_t::string},
      {"HC", nlohmann::json::value_t::number_unsigned},  {"SC", nlohmann::json::value_t::number_unsigned},
      {"GK", nlohmann::json::value_t::number_unsigned},  {"SK", nlohmann::json::value_t::number_unsigned},
      {"xp", nlohmann::json::value_t::number_unsigned},  {"skills", nlohmann::json::value_t::array},
      {"blueprints", nlohmann::json::value_t::object},   {"items", nlohmann::json::value_t::array},
      {"equippedItems", nlohmann::json::value_t::array}, {"rewardedVideoData", nlohmann::json::value_t::object},
      {"chapterRewards", nlohmann::json::value_t::array}, {"stage", nlohmann::json::value_t::number_unsigned},
      {"chapter", nlohmann::json::value_t::number_unsigned}, {"segments", nlohmann::json::value_t::array},
  };
  for (const auto& [name, kind] : required) {
    const auto it = profile.find(name);
    if (it == profile.end() || it->type() != kind) {
      missing = name;
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<NewPlayerProfile> NewPlayerProfile::Load(const std::filesystem::path& file, std::string& error) {
  auto profile = JsonFile::Read(file, error);
  if (!profile) return std::nullopt;
  std::string missing;
  if (!profile->is_object() || !HasShape(*profile, missing)) {
    error = file.string() + ": a starting profile needs \"" + missing + "\" (non-negative numbers, texts, lists)";
    return std::nullopt;
  }
  return NewPlayerProfile(std::move(*profile));
}

nlohmann::json NewPlayerProfile::Make(std::int64_t nowMs, const EnergyRules& energy) const {
  nlohmann::json profile = template_;
  std::int64_t startEnergy = energy.maxEnergy();
  // energyData is not among the required fields, so it is read with care: {"energy": 5} starts the
  // account at 5, while a missing or non-integer value leaves the maximum.
  if (const auto given = template_.find("energyData"); given != template_.end() && given->is_object()) {
    const auto value = given->find("energy");
    if (value != given->end() && value->is_number_integer()) startEnergy = value->get<std::int64_t>();
  }
  // Both blocks are replaced whole, so a clock or seed given in the file has no effect.
  profile["energyData"] = {{"energy", startEnergy}, {"energyTime", nowMs}};
  profile["timeReward"] = {{"startTime", nowMs}, {"blueprintSeed", SecureRandom::NonNegative(31)}};
  return profile;
}

}  // namespace backend::server
