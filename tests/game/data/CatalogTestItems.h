#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/data/CatalogItem.h"

// Catalog items for the tests, written as the backend delivers them.
namespace catalog_test {

inline CatalogItem Pack(std::string id, std::string itemClass, std::string currency, int amount, std::string priceCode,
                        int price) {
  CatalogItem item;
  item.itemId = std::move(id);
  item.itemClass = std::move(itemClass);
  item.bundledCurrencies[currency] = amount;
  item.prices[priceCode] = price;
  return item;
}

inline CatalogItem ScPack(std::string id, int amount, int hcPrice) {
  return Pack(std::move(id), "scpack", "SC", amount, "HC", hcPrice);
}

inline CatalogItem HcPack(std::string id, int amount, int rmPrice) {
  return Pack(std::move(id), "hcpack", "HC", amount, "RM", rmPrice);
}

inline CatalogItem Equipment(std::string id, std::string itemClass, std::string customData, std::string name = "Item") {
  CatalogItem item;
  item.itemId = std::move(id);
  item.itemClass = std::move(itemClass);
  item.displayName = std::move(name);
  item.customData = std::move(customData);
  return item;
}

// One item of a kind with the same tables at every rarity: stat base + perLevel * level, maxLevel levels.
inline std::string Tables(int base, int perLevel, int maxLevel) {
  const auto row = [](int value) {
    std::string text = "[";
    for (int r = 0; r < 6; ++r) text += (r ? "," : "") + std::to_string(value);
    return text + "]";
  };
  return "\"max_level\":" + row(maxLevel) + ",\"stat_base\":" + row(base) + ",\"stat_per_level\":" + row(perLevel);
}

}  // namespace catalog_test
