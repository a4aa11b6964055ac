/*
 * Fetches the item catalog, sorts it into currency packs and equipment records, and prices soft
 * amounts from the packs. Load waits for login and profile, then hands the reply to SetCatalog,
 * which rebuilds everything or leaves it empty. Equipment sits in two parallel vectors with an
 * index of positions from id to entry, so the three must be changed together. Lookups return
 * pointers into that storage, which the next rebuild makes invalid.
 */
#include "game/data/Catalog.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "game/data/Const.h"
#include "game/data/Enums.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/EnumText.h"
#include "game/online/BackendUtils.h"
#include "game/online/Purchaser.h"
#include "game/online/json/ItemCustomData.h"
#include "game/online/json/WireError.h"

using Ferrovane::Json::WireError;

namespace {

int ClampToInt(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Works for each equipment kind because the parsed types share these three array fields. The
// bonuses of a kind are copied by its own constructor.
template <class Json>
void CopyArrays(Catalog::ItemData& record, std::string displayName, const Json& parsed) {
  record.max_level = parsed.max_level;
  record.stat_base = parsed.stat_base;
  record.stat_per_level = parsed.stat_per_level;
  record.name = std::move(displayName);
}

// A missing code throws, which fails the whole catalog; a value of 0 that is present is accepted.
int PriceOrAmount(const std::map<std::string, int>& values, const char* code, const CatalogItem& item,
                  const char* what) {
  const auto found = values.find(code);
  if (found == values.end()) {
    throw WireError(item.itemId, std::string("no \"") + code + "\" " + what);
  }
  return found->second;
}

// The HC price of one pack's line, or of the last pack in proportion; halves round to even.
int LinePrice(const Catalog::CurrencyPack& from, const Catalog::CurrencyPack& to, int amount) {
  // The subtractions are done in 64 bits so that distant ints can't overflow. The two amounts must
  // differ, or run is 0; the caller skips equal neighbours for this. From 100 SC at 10 HC to 200
  // SC at 18 HC, 150 SC costs 50 * 8 / 100 + 10 = 14.
  const float along = static_cast<float>(static_cast<std::int64_t>(amount) - from.amount);
  const float rise = static_cast<float>(static_cast<std::int64_t>(to.price) - from.price);
  const float run = static_cast<float>(static_cast<std::int64_t>(to.amount) - from.amount);
  return engine::Mathf::RoundToInt(along * rise / run + static_cast<float>(from.price));
}

}  // namespace

// ---- records

bool Catalog::ItemData::HasRarity(int rarity) const {
  const auto fits = [rarity](const std::vector<int>& values) {
    // The sign is tested before the cast, since a negative rarity would turn into a huge index.
    return rarity >= 0 && static_cast<std::size_t>(rarity) < values.size();
  };
  return fits(max_level) && fits(stat_base) && fits(stat_per_level);
}

std::optional<int> Catalog::ItemData::GetStat(int rarity, int level) const {
  if (!HasRarity(rarity) || level < 0 || level >= max_level[rarity]) return std::nullopt;
  // Taken modulo 2^32 like the 32-bit sums it stands for.
  const std::int64_t stat = stat_base[rarity] + static_cast<std::int64_t>(stat_per_level[rarity]) * level;
  return static_cast<int>(static_cast<std::uint32_t>(stat));
}

// Delegating to the default constructor sets the type first. The other kinds do the same.
Catalog::WeaponData::WeaponData(std::string displayName, std::string_view customData) : WeaponData() {
  const auto parsed = Ferrovane::Json::Parse<Ferrovane::Json::WeaponData>(customData);
  CopyArrays(*this, std::move(displayName), parsed);
  attack_bonus = parsed.attack_bonus;
  firerate_bonus = parsed.firerate_bonus;
}

Catalog::ArmorData::ArmorData(std::string displayName, std::string_view customData) : ArmorData() {
  const auto parsed = Ferrovane::Json::Parse<Ferrovane::Json::ArmorData>(customData);
  CopyArrays(*this, std::move(displayName), parsed);
  damage_resistance = parsed.damage_resistance;
  projectile_resistance = parsed.projectile_resistance;
  melee_resistance = parsed.melee_resistance;
  explosion_resistance = parsed.explosion_resistance;
}

Catalog::TechData::TechData(std::string displayName, std::string_view customData) : TechData() {
  const auto parsed = Ferrovane::Json::Parse<Ferrovane::Json::TechData>(customData);
  const auto bonus = EnumText::Parse<AttackTypeBonus>(parsed.attack_type_bonus);
  if (!bonus) {
    throw WireError("TechData.attack_type_bonus",
                    "\"" + parsed.attack_type_bonus + "\" is none of melee, range, air, ground");
  }
  CopyArrays(*this, std::move(displayName), parsed);
  attackTypeBonus = *bonus;
}

Catalog::DroneData::DroneData(std::string displayName, std::string_view customData) : DroneData() {
  CopyArrays(*this, std::move(displayName), Ferrovane::Json::Parse<Ferrovane::Json::DroneData>(customData));
}

// ---- the service

std::string Catalog::CurrentVersion() { return "All_" + std::to_string(Const::backendVersion); }

Catalog::Catalog() {
  scPacks.reserve(3);
  hcPacks.reserve(6);
  entries_.reserve(16);
  ids_.reserve(16);
  index_.reserve(16);
}

void Catalog::Awake() {
  if (!Wake()) return;
  catalogVersion = CurrentVersion();
}

// The flag is static and outlives the object, so it must be lowered here or a later instance would
// look loaded before its fetch.
void Catalog::DestroyBehaviour() { loaded = false; }

void Catalog::Start() { Load().Forget(); }

engine::Task<void> Catalog::Load() {
  while (!(BackendUtils::IsClientLoggedIn() && PlayerProfile::loaded)) co_await engine::Delay(100);
  catalogVersion = CurrentVersion();
  for (int attempt = 1; attempt <= 5; ++attempt) {
    // Packs and equipment from a failed try must not linger while the next reply is awaited.
    Clear();
    try {
      const auto reply = co_await BackendUtils::GetCatalogItems({catalogVersion});
      std::vector<CatalogItem> items;
      items.reserve(reply.catalog.size());
      for (const auto& item : reply.catalog) {
        items.push_back({item.itemId, item.itemClass, item.displayName, item.customData,
                         item.bundledVirtualCurrencies, item.virtualCurrencyPrices});
      }
      // A catalog that does not parse returns false and is retried after the delay, just like a
      // failed request. The store is set up only after success, since it needs the product ids.
      if (SetCatalog(items, storeProductIds)) {
        if (Purchaser* purchaser = Purchaser::Instance()) purchaser->InitializePurchasing(storeProductIds);
        co_return;
      }
    } catch (const BackendUtils::BackendException& e) {
      engine::Debug::LogError(std::string("Catalog: the catalog does not load: ") + e.what());
    }
    // No wait after the fifth try, as nothing follows it.
    if (attempt < 5) co_await engine::Delay(2000);
  }
}

void Catalog::Clear() {
  scPacks.clear();
  hcPacks.clear();
  entries_.clear();
  ids_.clear();
  index_.clear();
}

bool Catalog::SetCatalog(const std::vector<CatalogItem>& catalog, std::vector<std::string>& storeProductIds) {
  Clear();
  loaded = false;
  storeProductIds.clear();
  // Ids are gathered locally and handed over at the end, so the caller's list stays empty when a
  // later item fails.
  std::vector<std::string> productIds;
  productIds.reserve(30);
  try {
    for (const CatalogItem& item : catalog) {
      if (item.itemClass == "scpack") {
        scPacks.push_back({PriceOrAmount(item.prices, "HC", item, "price"),
                           PriceOrAmount(item.bundledCurrencies, "SC", item, "amount"), item.itemId});
      } else if (item.itemClass == "hcpack") {
        hcPacks.push_back({PriceOrAmount(item.prices, "RM", item, "price"),
                           PriceOrAmount(item.bundledCurrencies, "HC", item, "amount"), item.itemId});
        productIds.push_back(item.itemId);
      } else {
        AddItem(item);
      }
    }
  } catch (const WireError& error) {
    engine::Debug::LogError(std::string("Catalog: the catalog does not parse: ") + error.what());
    Clear();
    return false;
  }
  // ConvertSCtoHC walks the packs in ascending order. The stable sort keeps packs of equal amount
  // in catalog order.
  const auto byAmount = [](const CurrencyPack& a, const CurrencyPack& b) { return a.amount < b.amount; };
  std::stable_sort(scPacks.begin(), scPacks.end(), byAmount);
  std::stable_sort(hcPacks.begin(), hcPacks.end(), byAmount);
  loaded = true;
  storeProductIds = std::move(productIds);
  return true;
}

void Catalog::AddItem(const CatalogItem& item) {
  // Stays empty unless the class matches one of the four kinds; the variant then remembers which
  // one it was.
  std::optional<Item> record;
  try {
    if (item.itemClass == "weapon") record.emplace(WeaponData(item.displayName, item.customData));
    if (item.itemClass == "armor") record.emplace(ArmorData(item.displayName, item.customData));
    if (item.itemClass == "tech") record.emplace(TechData(item.displayName, item.customData));
    if (item.itemClass == "drone") record.emplace(DroneData(item.displayName, item.customData));
  } catch (const WireError& error) {
    // The item id is added to the error here because the record constructors don't know it.
    throw error.Within(item.itemId);
  }
  if (!record) return;  // other classes are not the game's
  // The position is the one the record would get if it is new. For ids a, b, a the second a
  // overwrites entry 0, so the last definition wins and the first place in the order is kept.
  const auto [found, added] = index_.try_emplace(item.itemId, entries_.size());
  if (added) {
    entries_.push_back(std::move(*record));
    ids_.push_back(item.itemId);
  } else {
    entries_[found->second] = std::move(*record);
  }
}

// The result points into entries_, so don't keep it across SetCatalog or Clear.
const Catalog::Item* Catalog::Find(std::string_view id) const {
  const auto found = index_.find(std::string(id));
  if (found == index_.end()) {
    engine::Debug::LogError("Catalog: unknown item id \"" + std::string(id) + "\"");
    return nullptr;
  }
  return &entries_[found->second];
}

void Catalog::LogWrongKind(std::string_view id) {
  engine::Debug::LogError("Catalog: item \"" + std::string(id) + "\" is of another kind");
}

const Catalog::ItemData* Catalog::GetItem(std::string_view id) const {
  const Item* item = Find(id);
  if (!item) return nullptr;
  // Every alternative derives from ItemData, so one lambda taking the base serves all kinds.
  return std::visit([](const ItemData& data) { return &data; }, *item);
}

// ---- packs and prices

std::vector<Catalog::CurrencyPack> Catalog::GetUserSCPack() const {
  const int level = PlayerProfile::GetSkillLevel(SkillType::Benefits);
  const auto& skills = TitleData::skillsData;
  // A negative level means the skill is not held. With a level-0 stat of 5 the factor is then 4,
  // and at level 0 it is 5.
  std::int64_t factor = level < 0 ? static_cast<std::int64_t>(skills.GetSkillStat(SkillType::Benefits, 0)) - 1
                                  : skills.GetSkillStat(SkillType::Benefits, level);
  if (factor < 0) {
    // A missing Benefits table would turn every pack negative.
    engine::Debug::LogError("Catalog: the Benefits skill gives the SC packs a negative size; offering none");
    factor = 0;
  }
  std::vector<CurrencyPack> packs;
  packs.reserve(scPacks.size());
  for (const CurrencyPack& pack : scPacks) {
    // A pack amount of 10 with factor 4 becomes 10 * 60 * 4 = 2400. With factor 0 every amount is
    // 0, and ConvertSCtoHC then finds no usable pack.
    packs.push_back({pack.price, ClampToInt(static_cast<std::int64_t>(pack.amount) * 60 * factor), pack.id});
  }
  return packs;
}

std::optional<int> Catalog::ConvertSCtoHC(int amount) const { return ConvertSCtoHC(GetUserSCPack(), amount); }

// Example with amounts 100, 200, 500 at 10, 18, 40 HC: for 150 the first pack that reaches it is
// 200, and the line from there to 500 gives -50 * 22 / 300 + 18, rounded to 14.
std::optional<int> Catalog::ConvertSCtoHC(const std::vector<CurrencyPack>& packs, int amount) {
  std::vector<CurrencyPack> p;
  p.reserve(packs.size());
  std::copy_if(packs.begin(), packs.end(), std::back_inserter(p),
               [](const CurrencyPack& pack) { return pack.amount > 0; });
  if (p.empty()) {
    engine::Debug::LogError("Catalog: no SC pack with a positive amount to price SC with");
    return std::nullopt;
  }
  const auto atLeastOne = [](int h) { return h < 2 ? 1 : h; };
  const std::size_t n = p.size();
  // Stops before the last pack because a line needs a following one. Amounts above the second-last
  // pack, and lists with a single pack, use the proportion below.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (p[i].amount < amount) continue;
    std::size_t next = i + 1;
    while (next < n && p[next].amount == p[i].amount) ++next;
    // No larger pack follows, so there is no line to draw and the last pack's proportion is used.
    if (next == n) break;
    return atLeastOne(LinePrice(p[i], p[next], amount));
  }
  const CurrencyPack& last = p[n - 1];
  // The product is made in 64 bits and the division truncates: 299 SC at 40 HC per 500 gives 23.
  // Filtering out amounts of 0 or less keeps the divisor positive.
  return atLeastOne(ClampToInt(static_cast<std::int64_t>(amount) * last.price / last.amount));
}

std::optional<std::string> Catalog::GetRandomItemId() const {
  // Holds pointers into ids_ to avoid copying every string; only the drawn id is copied. Packs
  // can't come up, since AddItem records equipment only.
  std::vector<const std::string*> eligible;
  eligible.reserve(ids_.size());
  for (const std::string& id : ids_) {
    if (id.find("drone") == std::string::npos) eligible.push_back(&id);
  }
  if (eligible.empty()) {
    engine::Debug::LogError("Catalog: no item without \"drone\" to draw");
    return std::nullopt;
  }
  return *eligible[engine::Random::Range(0, static_cast<int>(eligible.size()))];
}
