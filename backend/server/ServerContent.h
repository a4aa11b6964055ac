#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "backend/server/CatalogStore.h"
#include "backend/server/EnergyRules.h"
#include "backend/server/NewPlayerProfile.h"
#include "backend/server/TitleDataStore.h"

namespace backend::server {

// Everything the server reads from its content folder: titledata/ (one file per title-data entry),
// catalog_<version>.json (one file per catalog version) and new_player.json, and the title-data
// entries that the build makes (the encoded stage images). Read once at start; immutable after.
struct ServerContent {
  TitleDataStore titleData;
  CatalogStore catalog;
  NewPlayerProfile newPlayer;
  EnergyRules energy;
  // security.json's "securitySalt": mixed into the "gameOver" request hash, shared with the game.
  std::string securitySalt;
  // The suffix of the title data's versioned keys ("_1"), which clients send as "version".
  std::string versionSuffix;
  // The title data's "runLimits" "minStageTime": a run's end is refused sooner after its start than
  // this per stage it reports.
  std::int64_t minStageTimeMs = 0;

  // A versioned title-data table ("xpPerChapter" reads "xpPerChapter_1"), parsed once at load; null
  // when it is absent or not JSON.
  const nlohmann::json& Table(std::string_view name) const;
  // The parsed title-data entries by key (made by Load).
  std::map<std::string, nlohmann::json, std::less<>> tables;
  // The player level of an experience total: the last level whose "levelTable" threshold is at
  // most xp (0 without a table).
  int LevelOf(std::int64_t xp) const;

  // `versionSuffix` is the one in the title data's versioned keys ("_1"); `builtTitleData` is the
  // folder of the built entries (none when empty).
  static std::unique_ptr<const ServerContent> Load(const std::filesystem::path& folder,
                                                   const std::filesystem::path& builtTitleData,
                                                   const std::string& versionSuffix, std::string& error);
};

}  // namespace backend::server
