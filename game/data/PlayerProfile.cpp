/*
 * Keeps the player's profile as static state and answers questions about it. SetData fills it from
 * a server record: skills and items first, then the equipped list, which is checked against those
 * items, and finally the loaded flag that several getters test. Later changes go through the
 * Update methods and RevokeItem, which keeps the item list and the equipped slots in step. Levels,
 * skill values and the daily video cap are worked out with TitleData, expiry with the server time
 * in ProfileSession, and the selected chapter is also kept in the player settings.
 */
#include "game/data/PlayerProfile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/Const.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/utils/Utils.h"

namespace {

constexpr std::string_view kCurrentChapterKey = "currentChapter";

}  // namespace

// --- Nested records -----------------------------------------------------------------------

PlayerProfile::EnergyData::EnergyData(const Ferrovane::Json::EnergyData& data)
    : energyTime(data.energyTime),
      energy(data.energy),
      maxEnergy(data.maxEnergy),
      rechargeDuration(data.rechargeDuration) {}

void PlayerProfile::EnergyData::Update(const Ferrovane::Json::EnergyData& data) {
  // A block whose maximum is 0 is ignored and the current energy stays. SetData does not pass
  // through here and takes its block as it comes.
  if (data.maxEnergy == 0) return;
  *this = EnergyData(data);
}

PlayerProfile::RewardedVideoData::RewardedVideoData(const Ferrovane::Json::RewardedVideoData& data)
    : energyCount(data.energyCount),
      energyResetTime(data.energyResetTime),
      lastVideoTime(data.lastVideoTime),
      silverCrateResetTime(data.silverCrateResetTime),
      goldenCrateResetTime(data.goldenCrateResetTime) {}

int PlayerProfile::RewardedVideoData::GetRemainingCount(std::string_view type) const {
  if (type != "energy") return 0;
  // The stored count holds until the reset time has passed, then the full daily cap applies. With
  // a reset time of 1000, server time 1000 still gives energyCount and 1001 gives the cap. Nothing
  // is written back.
  if (energyResetTime >= ProfileSession::backendTimestamp()) return energyCount;
  return TitleData::rewardedVideoData.energyDailyCap;
}

PlayerProfile::PlayerItem::PlayerItem(const Ferrovane::Json::PlayerItem& data)
    : type(Ferrovane::Utils::Utils::ItemClassToEquipType(data.type)),
      rarity(data.rarity),
      level(data.level),
      id(data.id),
      instanceId(data.instanceId) {}

// --- Profile ------------------------------------------------------------------------------

void PlayerProfile::SetData(const Ferrovane::Json::PlayerProfile& data) {
  hc = data.HC;
  sc = data.SC;
  goldenKey = data.GK;
  silverKey = data.SK;
  name = data.name;
  country = data.country;
  xp = data.xp;
  energyData = EnergyData(data.energyData);
  rewaredVideoData = RewardedVideoData(data.rewardedVideoData);
  blueprints = data.blueprints;
  chapterRewards = data.chapterRewards;
  UpdateSkills(data.skills);
  UpdateItems(data.items);
  equippedItems = data.equippedItems;
  // Must follow UpdateItems: ownership is looked up in items, and against the old list newly
  // received equipment would be thrown out of its slots.
  NormaliseEquipped();
  timeReward = data.timeReward;
  stage = data.stage;
  chapter = data.chapter;
  // Replaces the whole block, so the run's generator starts again from the new seed.
  gameSecurity.emplace(data.security);
  ProfileSession::set_backendTimestamp(data.time);
  loaded = true;
  ProfileSession::playerSegments = data.segments;
  // The segments are kept in ProfileSession either way; they are applied here only if the title
  // data is already in.
  if (TitleData::loaded) TitleData::SetABTest(data.segments);
}

int PlayerProfile::level() { return TitleData::GetLevel(xp); }

std::int64_t PlayerProfile::GetBlueprint(EquipType equipType) {
  switch (equipType) {
    case EquipType::Weapon:
      return blueprints.weapon;
    case EquipType::Armor:
      return blueprints.armor;
    case EquipType::Tech:
      return blueprints.tech;
    case EquipType::Drone:
      return blueprints.drone;
    // None and Blueprint have no counter of their own.
    default:
      return 0;
  }
}

int PlayerProfile::currentChapter() {
  // -1 means that no selection has been resolved yet. The first call settles it from the settings
  // or, failing that, from the highest chapter; later calls return the cached value without
  // clamping it again.
  if (_currentChapterOverride == -1) {
    const int stored = engine::PlayerPrefs::HasKey(kCurrentChapterKey)
                           ? engine::PlayerPrefs::GetInt(kCurrentChapterKey)
                           : chapter;
    // A stored value is outside input: never below the first chapter nor above the highest.
    _currentChapterOverride = std::clamp(stored, 0, std::max(chapter, 0));
  }
  return _currentChapterOverride;
}

void PlayerProfile::set_currentChapter(int value) {
  // The clamped value is what gets cached and stored, so asking for chapter 9 when the highest is
  // 3 saves 3.
  _currentChapterOverride = std::clamp(value, 0, std::max(chapter, 0));
  engine::PlayerPrefs::SetInt(kCurrentChapterKey, _currentChapterOverride);
  engine::PlayerPrefs::Save();
}

// Returns the index of the last skill whose level differs, or -1 if none does: from {1, 2, 0} to
// {2, 3, 0} the result is 1. Entries missing from a shorter new list are not reported.
int PlayerProfile::UpdateSkills(const std::vector<int>& newSkills) {
  if (!skills.empty() && skills.size() != newSkills.size()) {
    engine::Debug::LogWarning("PlayerProfile: the skill list changed from " + std::to_string(skills.size()) + " to " +
                              std::to_string(newSkills.size()) + " entries; taking the new one whole");
  }
  int changed = -1;
  for (std::size_t i = 0; i < newSkills.size(); ++i) {
    // A skill the old list did not hold counts as level 0, as a fresh table has it.
    const int old = i < skills.size() ? skills[i] : 0;
    if (old != newSkills[i]) changed = static_cast<int>(i);
  }
  // Replaced only after the comparison, which needs the old levels.
  skills = newSkills;
  return changed;
}

// Rebuilds the list from scratch, so pointers and references to earlier items become invalid.
void PlayerProfile::UpdateItems(const std::vector<Ferrovane::Json::PlayerItem>& its) {
  items.clear();
  // The ten spare places let UpdateItemData add a few items without moving the list in memory.
  items.reserve(its.size() + 10);
  for (const auto& item : its) {
    if (Ferrovane::Utils::Utils::RarityString(item.rarity).empty()) {
      engine::Debug::LogError("PlayerProfile: item \"" + item.instanceId + "\" (" + item.id + ") has rarity " +
                              std::to_string(item.rarity) + ", outside the rarity tables; it is left out");
      continue;
    }
    items.emplace_back(item);
  }
}

// Brings the list to one entry per equipment slot and empties those naming an item the player does
// not own. Position is the slot, so a bad entry is reset in place rather than erased, which would
// shift the ones after it.
void PlayerProfile::NormaliseEquipped() {
  const std::size_t slots = Const::equipmentSlotType.size();
  if (equippedItems.size() != slots) {
    engine::Debug::LogError("PlayerProfile: the equipped list has " + std::to_string(equippedItems.size()) +
                            " entries instead of " + std::to_string(slots) + "; taking " + std::to_string(slots));
    // Cuts surplus entries off the end or appends empty ones.
    equippedItems.resize(slots);
  }
  for (auto& entry : equippedItems) {
    if (!entry || entry->empty()) continue;
    const bool owned = std::any_of(items.begin(), items.end(), [&](const PlayerItem& item) { return item.instanceId == *entry; });
    if (owned) continue;
    engine::Debug::LogError("PlayerProfile: the equipped item \"" + *entry + "\" is not owned; its slot is empty");
    entry.reset();
  }
}

int PlayerProfile::GetSkillLevel(SkillType skillType) {
  const int index = static_cast<int>(skillType);
  // -1 stands for no level: profile not loaded, SkillType::None, or a skill past the end of the
  // list.
  if (!loaded || index < 0 || index >= static_cast<int>(skills.size())) return -1;
  return skills[index];
}

int PlayerProfile::GetTotalSkills() {
  // The levels come from the server: summed in 64 bits and held to an int, never wrapped.
  std::int64_t total = 0;
  // Each level counts one more than its number, so levels {0, 2, -1} add 1 + 3 + 0 = 4.
  for (int skillLevel : skills) total += static_cast<std::int64_t>(skillLevel) + 1;
  return static_cast<int>(
      std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int PlayerProfile::GetSkillValue(SkillType type) {
  if (!loaded) return 0;
  return TitleData::skillsData.GetSkillStat(type, GetSkillLevel(type));
}

// An item already in the list gets only its rarity and level changed, with no alert; an unknown
// instance id adds a new item.
void PlayerProfile::UpdateItemData(std::string_view instanceId, std::string_view itemId, std::string_view type,
                                   int rarity, int level) {
  for (PlayerItem& item : items) {
    if (item.instanceId == instanceId) {
      item.rarity = rarity;
      item.level = level;
      return;
    }
  }
  // This reference holds only until items grows or is rebuilt, so it must not be kept.
  PlayerItem& added = items.emplace_back();
  added.type = Ferrovane::Utils::Utils::ItemClassToEquipType(type);
  added.rarity = rarity;
  added.level = level;
  added.id = itemId;
  added.instanceId = instanceId;
  added.isNew = true;
  // Published last, when the item is complete and already in the list.
  if (AlertManager* alerts = AlertManager::Instance()) alerts->Publish(AlertType::hasNewItem);
}

bool PlayerProfile::IsItemEquipped(std::string_view instanceId) {
  if (instanceId.empty()) return false;  // an empty text is an empty slot, not an item
  return std::any_of(equippedItems.begin(), equippedItems.end(),
                     [&](const auto& slot) { return slot && *slot == instanceId; });
}

// Returns a copy, so changing it does not change the profile; an unknown id gives a
// default-constructed item.
PlayerProfile::PlayerItem PlayerProfile::GetItemData(std::string_view instanceId) {
  for (const PlayerItem& item : items) {
    if (item.instanceId == instanceId) return item;
  }
  return PlayerItem{};
}

void PlayerProfile::RevokeItem(std::string_view instanceId) {
  const auto item = std::find_if(items.begin(), items.end(),
                                 [&](const PlayerItem& candidate) { return candidate.instanceId == instanceId; });
  if (item != items.end()) items.erase(item);
  if (instanceId.empty()) return;
  const auto slot = std::find_if(equippedItems.begin(), equippedItems.end(),
                                 [&](const auto& candidate) { return candidate && *candidate == instanceId; });
  // Resets the slot instead of erasing it, to keep the other slots at their positions.
  if (slot != equippedItems.end()) slot->reset();
}

void PlayerProfile::ResetNewItems() {
  if (!loaded) return;
  for (PlayerItem& item : items) item.isNew = false;
}

// Puts the profile into an unloaded state with fixed balances of 12000 sc and 10000 hc. The stored
// chapter setting, ProfileSession and TitleData are not touched.
void PlayerProfile::ResetForTests() {
  xp = 0;
  sc = 12000;
  hc = 10000;
  goldenKey = 0;
  silverKey = 0;
  energyData = {};
  rewaredVideoData = {};
  skills.clear();
  items.clear();
  blueprints = {};
  timeReward = {};
  loaded = false;
  id.clear();
  name.clear();
  country.clear();
  equippedItems.clear();
  chapterRewards.clear();
  gameSecurity.reset();
  stage = 0;
  chapter = 0;
  // Makes the next currentChapter() read the settings again.
  _currentChapterOverride = -1;
}
