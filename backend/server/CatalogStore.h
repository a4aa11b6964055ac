#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace backend::server {

// The item catalogs, read once from the content folder: every catalog_<version>.json file holds
// {"CatalogVersion": "<version>", "Catalog": [items]}, an item with "ItemId" and "ItemClass"
// (texts), "DisplayName", "CustomData" (a JSON text), "Bundle": {"BundledVirtualCurrencies":
// {code: amount}} and "VirtualCurrencyPrices" ({code: price}). Served in that same shape.
class CatalogStore {
 public:
  static std::optional<CatalogStore> Load(const std::filesystem::path& folder, std::string& error);

  // The catalog of a version, every field present; null for an unknown version.
  const nlohmann::json* Find(std::string_view version) const;
  // The first item of that id and class in any version.
  const nlohmann::json* FindItem(std::string_view itemId, std::string_view itemClass) const;
  // What an item's bundle grants of one currency (0 when nothing).
  static std::int64_t Bundled(const nlohmann::json& item, std::string_view currency);

 private:
  std::map<std::string, nlohmann::json, std::less<>> versions_;
};

}  // namespace backend::server
