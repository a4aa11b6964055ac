#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend::server {

// The title data: text keys to text values, read once from content folders. Each *.json file is
// one entry: its stem is the key ("energyData_1"); a JSON string is the value as it stands, any
// other JSON value is served as its compact text. Entries are served with "forceUpdate" first (a
// forced update then stops the game's parse before any table), the others in key order. A key
// found in two folders is an error.
class TitleDataStore {
 public:
  using Entry = std::pair<std::string, std::string>;

  static std::optional<TitleDataStore> Load(const std::vector<std::filesystem::path>& folders, std::string& error);

  const std::vector<Entry>& entries() const { return entries_; }
  const std::string* Find(std::string_view key) const;
  // The entries named in `keys` (all of them when `keys` is empty) as a JSON object of texts.
  nlohmann::ordered_json Select(const std::vector<std::string>& keys) const;

  static constexpr const char* kFirstKey = "forceUpdate";

 private:
  std::vector<Entry> entries_;
};

}  // namespace backend::server
