/*
 * Computes the mech's combat numbers and the yes/no answers behind the menu from PlayerProfile,
 * Catalog and TitleData, keeping no state of its own. Equipment values run through one chain:
 * OwnedInSlot finds the owned item, EquippedIn joins it to its catalog record and stat, and
 * WithBerserker raises the stat. The public queries test PlayerProfile::loaded before they touch
 * the rest, except BerserkerBonus and the CanUpgrade that takes an item, which work on their
 * arguments.
 */
#include "game/data/PlayerProfileStats.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/Debug.h"
#include "game/data/Const.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/EnumText.h"

namespace {

// Positions in PlayerProfile::equippedItems. The tech slots are found by scanning
// Const::equipmentSlotType instead, so a new slot order there has to be matched here by hand.
constexpr std::size_t kWeaponSlot = 0;
constexpr std::size_t kArmorSlot = 1;

// Sums and products of the stats run in 32-bit integers; wider inputs wrap as they would there.
int Wrap32(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

void LogSlot(std::size_t slot, std::string_view problem) {
  engine::Debug::LogError("PlayerProfileStats: equipment slot " + std::to_string(slot) +
                          " counts as empty: " + std::string(problem));
}

// Folds the loaded flag and the instance into one pointer, so callers need a single null check
// before any lookup.
const Catalog* LoadedCatalog() {
  const Catalog* catalog = Catalog::Instance();
  return Catalog::loaded && catalog ? catalog : nullptr;
}

// The owned item in a set slot; nullopt for an unset slot, and (logged) for a missing slot or an
// item the player does not own.
std::optional<PlayerProfile::PlayerItem> OwnedInSlot(std::size_t slot) {
  const auto& slots = PlayerProfile::equippedItems;
  if (slot >= slots.size()) {
    LogSlot(slot, "the profile has only " + std::to_string(slots.size()) + " slots");
    return std::nullopt;
  }
  // An unset slot is an ordinary state, so it returns without the log line that the other two
  // failures write.
  if (!slots[slot] || slots[slot]->empty()) return std::nullopt;
  PlayerProfile::PlayerItem item = PlayerProfile::GetItemData(*slots[slot]);
  // GetItemData answers an unknown instance with an empty record, so the empty catalog id is what
  // marks the item as not owned.
  if (item.id.empty()) {
    LogSlot(slot, "it holds \"" + *slots[slot] + "\", which the player does not own");
    return std::nullopt;
  }
  return item;
}

// The record points into the catalog and is not owned here. EquippedIn fills it only after its
// null check, so a returned value can be dereferenced directly.
template <class Record>
struct Equipped {
  const Record* record = nullptr;
  int stat = 0;
};

// The catalog record and item stat of the item in a slot, when the slot holds a usable one.
template <class Record>
std::optional<Equipped<Record>> EquippedIn(std::size_t slot) {
  const auto item = OwnedInSlot(slot);
  if (!item) return std::nullopt;
  const Catalog* catalog = LoadedCatalog();
  if (!catalog) {
    LogSlot(slot, "the catalog is not loaded");
    return std::nullopt;
  }
  const Record* record = catalog->GetItem<Record>(item->id);
  if (!record) {
    LogSlot(slot, "no usable catalog entry \"" + item->id + "\"");
    return std::nullopt;
  }
  // The stat is read here, together with the record, so that an item outside its tables empties
  // the slot for every query in the same way.
  const std::optional<int> stat = record->GetStat(item->rarity, item->level);
  if (!stat) {
    LogSlot(slot, "rarity " + std::to_string(item->rarity) + " and level " + std::to_string(item->level) +
                      " are outside the tables of \"" + item->id + "\"");
    return std::nullopt;
  }
  return Equipped<Record>{record, *stat};
}

// The skill's value; a bought level that the title data has no values for is logged and gives 0.
int SkillValue(SkillType type) {
  const int level = PlayerProfile::GetSkillLevel(type);
  const auto& stats = TitleData::skillsData.stats;
  const auto index = static_cast<std::size_t>(type);
  // A level of -1 means never bought and stays silent. The index test comes first because
  // stats[index] may only be read inside the list.
  if (level >= 0 && (index >= stats.size() || stats[index].empty())) {
    engine::Debug::LogError("PlayerProfileStats: the skills table has no values for " + EnumText::Name(type));
  }
  return PlayerProfile::GetSkillValue(type);
}

// An equipment stat with its Berserker bonus.
int WithBerserker(int stat) {
  // The sum is formed in 64 bits and then cut to 32, since adding two ints directly would be
  // undefined on overflow.
  return Wrap32(static_cast<std::int64_t>(stat) +
                PlayerProfileStats::BerserkerBonus(stat, SkillValue(SkillType::Berserker)));
}

}  // namespace

// The berserker value acts as a percentage, rounded down: a stat of 250 with 15 gives 3750, then
// 37.5, then 37. The product wraps to 32 bits before it becomes a float, so that order affects
// very large inputs.
int PlayerProfileStats::BerserkerBonus(int stat, int berserker) {
  const int product = Wrap32(static_cast<std::int64_t>(stat) * berserker);
  return static_cast<int>(std::floor(static_cast<float>(product) * 0.01f));
}

int PlayerProfileStats::GetPlayerHP() {
  if (!PlayerProfile::loaded) return Const::PLAYER_MAX_HP();
  // Vitality is added to the base and not to the armor stat, so the Berserker percentage does not
  // raise it.
  const std::int64_t base = static_cast<std::int64_t>(Const::PLAYER_BASE_HP) + SkillValue(SkillType::Vitality);
  const auto armor = EquippedIn<Catalog::ArmorData>(kArmorSlot);
  return Wrap32(base + (armor ? WithBerserker(armor->stat) : 0));
}

int PlayerProfileStats::GetPlayerDamage() {
  if (!PlayerProfile::loaded) return Const::PLAYER_BASE_DAMAGE;
  const std::int64_t base = static_cast<std::int64_t>(Const::PLAYER_BASE_DAMAGE) + SkillValue(SkillType::Lethal);
  const auto weapon = EquippedIn<Catalog::WeaponData>(kWeaponSlot);
  return Wrap32(base + (weapon ? WithBerserker(weapon->stat) : 0));
}

Catalog::ArmorData PlayerProfileStats::GetPlayerEquippedArmor() {
  if (!PlayerProfile::loaded) return {};
  const auto armor = EquippedIn<Catalog::ArmorData>(kArmorSlot);
  // Returns a copy, so the caller holds no pointer into the catalog.
  return armor ? *armor->record : Catalog::ArmorData{};
}

// Starts with all four kinds at 0 so callers can look one up without testing for it, then adds
// each usable tech to its kind. Two techs against air worth 40 and 25 after Berserker give air 65.
std::map<PlayerProfileStats::AttackTypeBonus, int> PlayerProfileStats::GetTechDamageBonus() {
  std::map<AttackTypeBonus, int> bonus{{AttackTypeBonus::air, 0},
                                       {AttackTypeBonus::ground, 0},
                                       {AttackTypeBonus::melee, 0},
                                       {AttackTypeBonus::range, 0}};
  if (!PlayerProfile::loaded) return bonus;
  for (std::size_t slot = 0; slot < Const::equipmentSlotType.size(); ++slot) {
    if (Const::equipmentSlotType[slot] != EquipType::Tech) continue;
    const auto tech = EquippedIn<Catalog::TechData>(slot);
    if (!tech) continue;
    int& entry = bonus[tech->record->attackTypeBonus];
    entry = Wrap32(static_cast<std::int64_t>(entry) + WithBerserker(tech->stat));
  }
  return bonus;
}

float PlayerProfileStats::GetPlayerDamageBonus() {
  if (!PlayerProfile::loaded) return 0.0f;
  const auto weapon = EquippedIn<Catalog::WeaponData>(kWeaponSlot);
  return weapon ? weapon->record->attack_bonus : 0.0f;
}

float PlayerProfileStats::GetPlayerFirerateBonus() {
  if (!PlayerProfile::loaded) return 0.0f;
  const auto weapon = EquippedIn<Catalog::WeaponData>(kWeaponSlot);
  const float weaponBonus = weapon ? weapon->record->firerate_bonus : 0.0f;
  // Athletic is stored in whole percent and counts even without a weapon: a weapon bonus of 0.2
  // and a skill value of 15 give 0.35.
  return weaponBonus + static_cast<float>(SkillValue(SkillType::Athletic)) * 0.01f;
}

bool PlayerProfileStats::CanFuseItems() {
  if (!PlayerProfile::loaded) return false;
  std::unordered_map<std::string, int> copies;
  for (const PlayerProfile::PlayerItem& item : PlayerProfile::items) {
    // The counter is raised before the comparison, so the third copy of the same id and rarity
    // ends the search.
    if (++copies[item.id + std::to_string(item.rarity)] >= 3) return true;
  }
  return false;
}

bool PlayerProfileStats::HasNewItem() {
  if (!PlayerProfile::loaded) return false;
  for (const PlayerProfile::PlayerItem& item : PlayerProfile::items) {
    if (item.isNew) return true;
  }
  return false;
}

bool PlayerProfileStats::CanBuySkill() {
  if (!PlayerProfile::loaded) return false;
  const std::vector<int>& requirement = TitleData::skillsData.levelRequirement;
  const int bought = PlayerProfile::GetTotalSkills();
  // The number bought is also the index of the next purchase: after 3 purchases requirement[3]
  // decides the fourth. Past the end of the list nothing is left to buy.
  if (bought < 0 || static_cast<std::size_t>(bought) >= requirement.size()) return false;
  return PlayerProfile::level() >= requirement[bought];
}

bool PlayerProfileStats::CanUpgrade() {
  if (!PlayerProfile::loaded) return false;
  for (std::size_t slot = 0; slot < PlayerProfile::equippedItems.size(); ++slot) {
    const auto item = OwnedInSlot(slot);
    if (item && CanUpgrade(*item)) return true;
  }
  return false;
}

// Works without the loaded test, for an item the caller already holds. The checks go from catalog
// entry to tables to cost, each one guarding the index used after it.
bool PlayerProfileStats::CanUpgrade(const PlayerProfile::PlayerItem& item) {
  if (item.id.empty()) return false;
  const Catalog* catalog = LoadedCatalog();
  if (!catalog) return false;
  const Catalog::ItemData* record = catalog->GetItem(item.id);
  if (!record) return false;
  const auto where = "item \"" + item.instanceId + "\" (" + item.id + ", rarity " + std::to_string(item.rarity) +
                     ", level " + std::to_string(item.level) + ")";
  if (!record->HasRarity(item.rarity) || item.level < 0) {
    engine::Debug::LogError("PlayerProfileStats: " + where + " is outside the catalog's tables");
    return false;
  }
  // Levels are zero-based, so with a max_level of 10 an item at level 8 passes and one at level 9
  // is finished. This must follow HasRarity, which covers the index, and the 64-bit sum cannot
  // overflow.
  if (static_cast<std::int64_t>(item.level) + 1 >= record->max_level[item.rarity]) return false;
  const std::vector<int>& bpCost = TitleData::upgradesData.bpCost;
  if (static_cast<std::size_t>(item.level) >= bpCost.size()) {
    engine::Debug::LogError("PlayerProfileStats: the upgrade table has no blueprint cost for " + where);
    return false;
  }
  // bpCost[level] is the price of leaving that level, paid in blueprints of the item's own type.
  return PlayerProfile::GetBlueprint(item.type) >= bpCost[item.level];
}

bool PlayerProfileStats::CanOpenCrate() {
  if (!PlayerProfile::loaded) return false;
  if (PlayerProfile::goldenKey > 0 || PlayerProfile::silverKey > 0) return true;
  // The clock is consulted only when there is no key. A reset time equal to now already counts as
  // reached.
  const std::int64_t now = ProfileSession::backendTimestamp();
  const auto& videos = PlayerProfile::rewaredVideoData;
  return now >= videos.silverCrateResetTime || now >= videos.goldenCrateResetTime;
}

bool PlayerProfileStats::AreCrateUnlocked() {
  if (!PlayerProfile::loaded) return false;
  // Owning an item is enough here, so the offers stay visible after the last key is spent.
  return PlayerProfile::goldenKey > 0 || PlayerProfile::silverKey > 0 || !PlayerProfile::items.empty();
}
