#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "backend/server/CatalogStore.h"
#include "backend/server/EnergyRules.h"
#include "backend/server/NewPlayerProfile.h"
#include "backend/server/TitleDataStore.h"

namespace backend::server {

// Everything the server reads from its content folder: titledata/ (one file per title-data entry),
// catalog_<version>.json (one file per catalog version) and new_player.json. Read once at start;
// immutable after.
struct ServerContent {
  TitleDataStore titleData;
  CatalogStore catalog;
  NewPlayerProfile newPlayer;
  EnergyRules energy;

  // `versionSuffix` is the one in the title data's versioned keys ("_1").
  static std::unique_ptr<const ServerContent> Load(const std::filesystem::path& folder, const std::string& versionSuffix,
                                                   std::string& error);
};

}  // namespace backend::server
