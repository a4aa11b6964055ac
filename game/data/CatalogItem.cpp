/*
 * Turns the backend's catalog reply into CatalogItem values, stepping down from text to JSON, from
 * the list to its items, and from an item to its currency maps. Errors travel the other way: each
 * catch adds the key or index it was reading, so the WireError that leaves carries the whole path.
 * One bad item fails the whole list, and no partly read item or list is returned.
 */
#include "game/data/CatalogItem.h"

#include <cstddef>

#include "game/online/json/WireError.h"
#include "game/online/json/WireMapping.h"

using Ferrovane::Json::WireError;

namespace {

// An absent or null key gives an empty map, so callers can't tell "no amounts" from an empty
// object.
std::map<std::string, int> ReadAmounts(const nlohmann::json& object, const char* key) {
  std::map<std::string, int> amounts;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return amounts;
  if (!found->is_object()) throw WireError(key, "expected an object of amounts");
  for (const auto& [code, amount] : found->items()) {
    try {
      // The index operator creates the entry before the read fills it; if the read throws, the
      // whole local map goes with it.
      Ferrovane::Json::ReadValue(amount, amounts[code]);
    } catch (const WireError& error) {
      // Steps are added innermost first: a bad "HC" amount in a bundle gains HC,
      // BundledVirtualCurrencies, Bundle and then CatalogItem.
      throw error.Within(code).Within(key);
    }
  }
  return amounts;
}

}  // namespace

CatalogItem CatalogItem::FromJson(const nlohmann::json& value) {
  if (!value.is_object()) throw WireError("CatalogItem", "expected an object");
  CatalogItem item;
  try {
    const Ferrovane::Json::MemberReader reader(value);
    reader.Read("ItemId", item.itemId);
    reader.Read("ItemClass", item.itemClass);
    reader.Read("DisplayName", item.displayName);
    reader.Read("CustomData", item.customData);
    const auto bundle = value.find("Bundle");
    if (bundle != value.end() && !bundle->is_null()) {
      // Thrown outside the inner try, so "Bundle" is not added to the path twice.
      if (!bundle->is_object()) throw WireError("Bundle", "expected an object");
      try {
        item.bundledCurrencies = ReadAmounts(*bundle, "BundledVirtualCurrencies");
      } catch (const WireError& error) {
        throw error.Within("Bundle");
      }
    }
    item.prices = ReadAmounts(value, "VirtualCurrencyPrices");
  } catch (const WireError& error) {
    throw error.Within("CatalogItem");
  }
  return item;
}

std::vector<CatalogItem> CatalogItem::ListFromJson(const nlohmann::json& reply) {
  if (!reply.is_object()) throw WireError("Catalog", "expected an object");
  const auto list = reply.find("Catalog");
  if (list == reply.end() || list->is_null()) return {};
  if (!list->is_array()) throw WireError("Catalog", "expected an array of items");
  std::vector<CatalogItem> items;
  items.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    try {
      items.push_back(FromJson((*list)[i]));
    } catch (const WireError& error) {
      // The zero-based position tells apart items whose ids may not have been read yet.
      throw error.Within("[" + std::to_string(i) + "]").Within("Catalog");
    }
  }
  return items;
}

std::vector<CatalogItem> CatalogItem::ListFromText(std::string_view text) {
  return ListFromJson(Ferrovane::Json::ParseText(text, "Catalog"));
}
