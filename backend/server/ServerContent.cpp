#include "backend/server/ServerContent.h"

namespace backend::server {

std::unique_ptr<const ServerContent> ServerContent::Load(const std::filesystem::path& folder,
                                                         const std::string& versionSuffix, std::string& error) {
  auto titleData = TitleDataStore::Load(folder / "titledata", error);
  if (!titleData) return nullptr;
  auto catalog = CatalogStore::Load(folder, error);
  if (!catalog) return nullptr;
  auto newPlayer = NewPlayerProfile::Load(folder / "new_player.json", error);
  if (!newPlayer) return nullptr;
  auto energy = EnergyRules::FromTitleData(*titleData, versionSuffix, error);
  if (!energy) return nullptr;
  return std::make_unique<const ServerContent>(
      ServerContent{std::move(*titleData), std::move(*catalog), std::move(*newPlayer), *energy});
}

}  // namespace backend::server
