// The item catalog reply (with each item's custom data) through Catalog::SetCatalog, then the
// lookups and prices the menus use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/Catalog.h"
#include "game/data/CatalogItem.h"
#include "game/online/json/WireError.h"

namespace {

// Made for the first input that parses and kept for the whole process, so each SetCatalog meets
// what the input before it left behind.
Catalog& TheCatalog() {
  static Catalog* catalog = engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
  return *catalog;
}

void ReadCatalog(const Catalog& catalog) {
  for (const std::string& id : catalog.itemIds()) {
    const Catalog::ItemData* item = catalog.GetItem(id);
    fuzz::Require(item != nullptr, "a listed item id is not found");
    // Oversteps both ends on purpose: with four max_level entries, rarity runs from -1 to 4. The
    // stats are dropped, since only a crash matters here.
    for (int rarity = -1; rarity <= static_cast<int>(item->max_level.size()); ++rarity) {
      for (int level : {-1, 0, 1, 1000}) (void)item->GetStat(rarity, level);
    }
  }
  for (int amount : {-1, 0, 1, 999, 1 << 30}) (void)catalog.ConvertSCtoHC(amount);
  (void)catalog.GetRandomItemId();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  std::vector<CatalogItem> items;
  try {
    items = CatalogItem::ListFromText(fuzz::Text(data, size));
  } catch (const Ferrovane::Json::WireError&) {
    // Refusing malformed text is a valid outcome. Any other exception type escapes and ends the
    // run as a failure.
    return 0;
  }
  Catalog& catalog = TheCatalog();
  std::vector<std::string> productIds;
  if (!catalog.SetCatalog(items, productIds)) {
    // The catalog may still hold an earlier input's items, so a refusal has to clear those too,
    // not just skip the new ones.
    fuzz::Require(!Catalog::loaded && catalog.itemIds().empty() && catalog.scPacks.empty() && catalog.hcPacks.empty() &&
                      productIds.empty(),
                  "a refused catalog is left partly filled");
    return 0;
  }
  fuzz::Require(Catalog::loaded, "an accepted catalog is not marked loaded");
  ReadCatalog(catalog);
  return 0;
}
