#include "backend/server/TitleDataStore.h"

#include <algorithm>

#include "backend/server/JsonFile.h"

namespace backend::server {

std::optional<TitleDataStore> TitleDataStore::Load(const std::filesystem::path& folder, std::string& error) {
  const auto files = JsonFile::List(folder, error);
  if (!error.empty()) return std::nullopt;
  TitleDataStore store;
  for (const auto& file : files) {
    const auto value = JsonFile::Read(file, error);
    if (!value) return std::nullopt;
    store.entries_.emplace_back(file.stem().string(), value->is_string() ? value->get<std::string>() : value->dump());
  }
  std::stable_partition(store.entries_.begin(), store.entries_.end(),
                        [](const Entry& entry) { return entry.first == kFirstKey; });
  return store;
}

const std::string* TitleDataStore::Find(std::string_view key) const {
  for (const auto& [name, value] : entries_) {
    if (name == key) return &value;
  }
  return nullptr;
}

}  // namespace backend::server

namespace backend::server {

nlohmann::ordered_json TitleDataStore::Select(const std::vector<std::string>& keys) const {
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  for (const auto& [key, value] : entries_) {
    if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) data[key] = value;
  }
  return data;
}

}  // namespace backend::server
