/*
 * Gathers the content folder into one ServerContent, giving up with null at the first part that
 * does not load. Title data comes first because the energy rules and the run limits are taken from
 * it. Each of its texts is also parsed once into `tables`, from which Table and LevelOf answer
 * later.
 */
#include "backend/server/ServerContent.h"

#include "backend/server/JsonFile.h"

namespace backend::server {

std::unique_ptr<const ServerContent> ServerContent::Load(const std::filesystem::path& folder,
                                                         const std::filesystem::path& builtTitleData,
                                                         const std::string& versionSuffix, std::string& error) {
  std::vector<std::filesystem::path> titleDataFolders{folder / "titledata"};
  if (!builtTitleData.empty()) titleDataFolders.push_back(builtTitleData);
  auto titleData = TitleDataStore::Load(titleDataFolders, error);
  if (!titleData) return nullptr;
  auto catalog = CatalogStore::Load(folder, error);
  if (!catalog) return nullptr;
  auto newPlayer = NewPlayerProfile::Load(folder / "new_player.json", error);
  if (!newPlayer) return nullptr;
  auto energy = EnergyRules::FromTitleData(*titleData, versionSuffix, error);
  if (!energy) return nullptr;
  const auto security = JsonFile::Read(folder / "security.json", error);
  if (!security) return nullptr;
  // value() throws on anything but an object, so another kind of JSON is turned into null here and
  // refused by the check below.
  const nlohmann::json salt = security->is_object() ? security->value("securitySalt", nlohmann::json()) : nlohmann::json();
  if (!salt.is_string() || salt.get_ref<const std::string&>().empty()) {
    error = "security.json needs a non-empty securitySalt text";
    return nullptr;
  }
  std::map<std::string, nlohmann::json, std::less<>> tables;
  // The false makes bad JSON a discarded value instead of an exception, so an entry of plain text
  // does not stop the load; Table later reports it as null.
  for (const auto& [key, text] : titleData->entries()) tables[key] = nlohmann::json::parse(text, nullptr, false);
  const auto limits = tables.find("runLimits" + versionSuffix);
  const nlohmann::json minStageTime =
      limits != tables.end() && limits->second.is_object() ? limits->second.value("minStageTime", nlohmann::json()) : nullptr;
  // A missing table or field arrives here as null and fails the integer test, so the load fails
  // rather than running with no limit; an explicit 0 is accepted.
  if (!minStageTime.is_number_integer() || minStageTime.get<std::int64_t>() < 0) {
    error = "the title data needs runLimits" + versionSuffix + " with a non-negative minStageTime (ms)";
    return nullptr;
  }
  // The values follow the order of the struct's fields. titleData is moved only now, after the
  // energy rules and tables have been read from it.
  return std::make_unique<const ServerContent>(ServerContent{std::move(*titleData), std::move(*catalog),
                                                             std::move(*newPlayer), *energy, salt.get<std::string>(),
                                                             versionSuffix, minStageTime.get<std::int64_t>(),
                                                             std::move(tables)});
}

const nlohmann::json& ServerContent::Table(std::string_view name) const {
  // Static, so that the returned reference stays valid after the call.
  static const nlohmann::json kNone;
  const auto it = tables.find(std::string(name) + versionSuffix);
  return it == tables.end() || it->second.is_discarded() ? kNone : it->second;
}

int ServerContent::LevelOf(std::int64_t xp) const {
  const nlohmann::json& table = Table("levelTable");
  if (!table.is_object() || !table.contains("levelTable") || !table["levelTable"].is_array()) return 0;
  int level = 0;
  const nlohmann::json& thresholds = table["levelTable"];
  for (std::size_t i = 0; i < thresholds.size(); ++i) {
    // With thresholds [0, 100, 250], 120 xp gives level 1 and 250 gives 2. The loop runs to the
    // end, so the thresholds should rise; entries that are not integers are passed over but still
    // count as a level.
    if (thresholds[i].is_number_integer() && thresholds[i].get<std::int64_t>() <= xp) level = static_cast<int>(i);
  }
  return level;
}

}  // namespace backend::server
