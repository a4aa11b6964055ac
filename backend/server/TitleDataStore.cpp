/*
 * Builds the whole store in Load or none of it: a folder that can't be listed, a file that can't
 * be read or a repeated key ends the load with a text in error. The finished list holds the
 * serving order, which Select passes on.
 */
#include "backend/server/TitleDataStore.h"

#include <algorithm>

#include "backend/server/JsonFile.h"

namespace backend::server {

std::optional<TitleDataStore> TitleDataStore::Load(const std::vector<std::filesystem::path>& folders,
                                                   std::string& error) {
  TitleDataStore store;
  for (const auto& folder : folders) {
    const auto files = JsonFile::List(folder, error);
    if (!error.empty()) return std::nullopt;
    for (const auto& file : files) {
      const std::string key = file.stem().string();
      if (store.Find(key)) {
        error = "the title-data key " + key + " is in more than one folder (again in " + folder.string() + ")";
        return std::nullopt;
      }
      const auto value = JsonFile::Read(file, error);
      if (!value) return std::nullopt;
      store.entries_.emplace_back(key, value->is_string() ? value->get<std::string>() : value->dump());
    }
  }
  std::sort(store.entries_.begin(), store.entries_.end());
  // Must follow the sort, whose order it keeps for the rest: energyData_1, forceUpdate,
  // skillsData_1 becomes forceUpdate, energyData_1, skillsData_1.
  std::stable_partition(store.entries_.begin(), store.entries_.end(),
                        [](const Entry& entry) { return entry.first == kFirstKey; });
  return store;
}

// Scans in turn because Load calls it before the entries are sorted. The pointer leads into
// entries_, so it must not outlive the store.
const std::string* TitleDataStore::Find(std::string_view key) const {
  for (const auto& [name, value] : entries_) {
    if (name == key) return &value;
  }
  return nullptr;
}

}  // namespace backend::server

namespace backend::server {

nlohmann::ordered_json TitleDataStore::Select(const std::vector<std::string>& keys) const {
  // An ordered_json keeps the order of insertion, where nlohmann::json would sort the keys and
  // lose kFirstKey's place. Names in keys that the store lacks are left out.
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  for (const auto& [key, value] : entries_) {
    if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) data[key] = value;
  }
  return data;
}

}  // namespace backend::server
