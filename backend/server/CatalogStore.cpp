/*
 * Reads the catalog files once, checks them and brings each item into one full shape, then answers
 * lookups from memory. Load gives up at the first bad file, with the reason in `error`, so a store
 * never holds part of a folder. Since NormalItem fills in every field, FindItem and Bundled index
 * into items without checking; an item passed to Bundled must have that shape.
 */
#include "backend/server/CatalogStore.h"

#include "backend/server/JsonFile.h"

namespace backend::server {

namespace {

// An empty object passes. An amount of 5 passes too, but 5.0 and "5" do not, as Bundled later
// reads the amounts as 64-bit integers.
bool IsAmountMap(const nlohmann::json& value) {
  if (!value.is_object()) return false;
  for (const auto& [code, amount] : value.items()) {
    if (!amount.is_number_integer()) return false;
  }
  return true;
}

std::optional<std::string> TextField(const nlohmann::json& item, const char* name) {
  const auto it = item.find(name);
  if (it == item.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The item with every field present, or null when it is malformed.
std::optional<nlohmann::json> NormalItem(const nlohmann::json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto id = TextField(item, "ItemId");
  const auto itemClass = TextField(item, "ItemClass");
  if (!id || id->empty() || !itemClass) return std::nullopt;
  const nlohmann::json bundle = item.value("Bundle", nlohmann::json::object());
  // A missing Bundle counts as an empty one, but a Bundle that is not an object gives a JSON null
  // here, which IsAmountMap then rejects.
  const nlohmann::json bundled =
      bundle.is_object() ? bundle.value("BundledVirtualCurrencies", nlohmann::json::object()) : nlohmann::json();
  const nlohmann::json prices = item.value("VirtualCurrencyPrices", nlohmann::json::object());
  if (!IsAmountMap(bundled) || !IsAmountMap(prices)) return std::nullopt;
  // A CustomData that is present but not a text rejects the item, since TextField would turn it
  // into an empty text unnoticed. A DisplayName of the wrong type does become empty.
  if (item.contains("CustomData") && !item["CustomData"].is_string()) return std::nullopt;
  return nlohmann::json{{"ItemId", *id},
                        {"ItemClass", *itemClass},
                        {"DisplayName", TextField(item, "DisplayName").value_or("")},
                        {"CustomData", TextField(item, "CustomData").value_or("")},
                        {"Bundle", {{"BundledVirtualCurrencies", bundled}}},
                        {"VirtualCurrencyPrices", prices}};
}

}  // namespace

std::optional<CatalogStore> CatalogStore::Load(const std::filesystem::path& folder, std::string& error) {
  const auto files = JsonFile::List(folder, error);
  if (!error.empty()) return std::nullopt;
  CatalogStore store;
  for (const auto& file : files) {
    const std::string stem = file.stem().string();
    // Other JSON files may share the folder; they are passed over unread.
    if (!stem.starts_with("catalog_")) continue;
    const auto content = JsonFile::Read(file, error);
    if (!content) return std::nullopt;
    // The file name decides the version: catalog_1.2.json has the stem catalog_1.2 and so the
    // version 1.2.
    const std::string version = stem.substr(std::string_view("catalog_").size());
    // An empty optional differs from every string, so a missing CatalogVersion fails the same
    // comparison as a wrong one.
    if (!content->is_object() || TextField(*content, "CatalogVersion") != version || !content->contains("Catalog") ||
        !(*content)["Catalog"].is_array()) {
      error = file.string() + ": a catalog is {\"CatalogVersion\": \"" + version + "\", \"Catalog\": [...]}";
      return std::nullopt;
    }
    nlohmann::json items = nlohmann::json::array();
    const auto& source = (*content)["Catalog"];
    for (std::size_t i = 0; i < source.size(); ++i) {
      auto item = NormalItem(source[i]);
      if (!item) {
        // The index counts from 0: the second item of the array is reported as item 1.
        error = file.string() + ": item " + std::to_string(i) +
                " needs an ItemId, an ItemClass, a text CustomData and integer amounts";
        return std::nullopt;
      }
      items.push_back(std::move(*item));
    }
    store.versions_[version] = {{"CatalogVersion", version}, {"Catalog", std::move(items)}};
  }
  return store;
}

// The pointer leads into the store itself, so it is good only as long as the store is.
const nlohmann::json* CatalogStore::Find(std::string_view version) const {
  const auto it = versions_.find(version);
  return it == versions_.end() ? nullptr : &it->second;
}

const nlohmann::json* CatalogStore::FindItem(std::string_view itemId, std::string_view itemClass) const {
  // Versions are visited in text order, not by number: an item in both "10" and "9" is found in
  // "10".
  for (const auto& [version, catalog] : versions_) {
    for (const auto& item : catalog["Catalog"]) {
      if (item["ItemId"].get_ref<const std::string&>() == itemId &&
          item["ItemClass"].get_ref<const std::string&>() == itemClass) {
        return &item;
      }
    }
  }
  return nullptr;
}

std::int64_t CatalogStore::Bundled(const nlohmann::json& item, std::string_view currency) {
  // Indexing a const JSON object by a key it lacks is undefined, hence the need for a normalised
  // item. The currency may be absent and is looked up with find.
  const auto& bundled = item["Bundle"]["BundledVirtualCurrencies"];
  const auto it = bundled.find(currency);
  return it == bundled.end() ? 0 : it->get<std::int64_t>();
}

}  // namespace backend::server
