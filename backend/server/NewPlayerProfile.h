#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "backend/server/EnergyRules.h"

namespace backend::server {

// The starting profile of a new account, read from a content file in the stored profile's shape
// ("getAllUserData" without "id" and "time"). Energy starts full unless the file says otherwise;
// the energy clock and the timed reward start at the account's creation, with a fresh seed.
class NewPlayerProfile {
 public:
  static std::optional<NewPlayerProfile> Load(const std::filesystem::path& file, std::string& error);

  nlohmann::json Make(std::int64_t nowMs, const EnergyRules& energy) const;

 private:
  explicit NewPlayerProfile(nlohmann::json profile) : template_(std::move(profile)) {}
  nlohmann::json template_;
};

}  // namespace backend::server
