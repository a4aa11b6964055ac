#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// One item of the backend's catalog as the game reads it. The catalog reply is
//   {"Catalog": [{"ItemId", "ItemClass", "DisplayName", "CustomData" (a JSON text),
//                 "Bundle": {"BundledVirtualCurrencies": {code: amount}},
//                 "VirtualCurrencyPrices": {code: amount}}, ...]}
// Absent keys read as empty; a value of the wrong kind throws Ferrovane::Json::WireError.
struct CatalogItem {
  std::string itemId;
  std::string itemClass;
  std::string displayName;
  std::string customData;
  std::map<std::string, int> bundledCurrencies;  // by currency code ("SC", "HC")
  std::map<std::string, int> prices;             // by currency code ("HC", "RM")

  bool operator==(const CatalogItem&) const = default;

  static CatalogItem FromJson(const nlohmann::json& value);
  // The items of a catalog reply, in catalog order.
  static std::vector<CatalogItem> ListFromJson(const nlohmann::json& reply);
  // The same from the reply's text; a text that is no JSON throws WireError as well.
  static std::vector<CatalogItem> ListFromText(std::string_view text);
};
