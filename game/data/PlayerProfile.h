#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "game/data/GameSecurity.h"
#include "game/online/json/PlayerProfile.h"
#include "game/online/json/TimeReward.h"
#include "game/online/json/WireRecords.h"

// The local copy of the player's backend profile: process-wide static state behind `loaded`.
// SetData fills it from "getAllUserData"; later replies patch single fields. Main thread only.
class PlayerProfile {
 public:
  struct EnergyData {
    std::int64_t energyTime = 0;  // server ms of the last energy change
    int energy = 0;
    int maxEnergy = 0;
    std::int64_t rechargeDuration = 0;  // ms per recharged point

    EnergyData() = default;
    explicit EnergyData(const Ferrovane::Json::EnergyData& data);

    // Copies the record unless its maxEnergy is 0 (replies without an energy record carry zeros).
    void Update(const Ferrovane::Json::EnergyData& data);
    bool IsFull() const { return energy >= maxEnergy; }
  };

  struct RewardedVideoData {
    int energyCount = 0;  // energy videos left until energyResetTime
    std::int64_t energyResetTime = 0;
    std::int64_t lastVideoTime = 0;
    std::int64_t silverCrateResetTime = 0;
    std::int64_t goldenCrateResetTime = 0;

    RewardedVideoData() = default;
    explicit RewardedVideoData(const Ferrovane::Json::RewardedVideoData& data);

    // Videos of `type` still allowed: for "energy", energyCount until the reset time, then the
    // title data's daily cap; 0 for any other type.
    int GetRemainingCount(std::string_view type) const;
  };

  struct PlayerItem {
    EquipType type{};
    int rarity = 0;  // 0..5
    int level = 0;   // zero-based
    std::string id;  // catalog item id
    std::string instanceId;
    bool isNew = false;

    PlayerItem() = default;
    explicit PlayerItem(const Ferrovane::Json::PlayerItem& data);

    bool Equipped() const { return IsItemEquipped(instanceId); }
  };

  using GameSecurity = ::GameSecurity;

  static inline std::int64_t xp = 0;
  static inline int sc = 12000;
  static inline int hc = 10000;
  static inline int goldenKey = 0;
  static inline int silverKey = 0;
  static EnergyData energyData;
  static RewardedVideoData rewaredVideoData;
  static inline std::vector<int> skills;  // level by SkillType; -1 never bought
  static inline std::vector<PlayerItem> items;
  static inline Ferrovane::Json::Blueprints blueprints;
  static inline Ferrovane::Json::TimeReward timeReward;
  static inline bool loaded = false;
  static inline std::string id;  // set by the login
  static inline std::string name;
  static inline std::string country;
  // Instance id by slot (kinds in Const::equipmentSlotType); none or empty is an empty slot.
  static inline std::vector<Ferrovane::Json::NullableText> equippedItems;
  // Chapter rewards reached and not yet claimed.
  static inline std::vector<Ferrovane::Json::PlayerChapterReward> chapterRewards;
  static inline std::optional<GameSecurity> gameSecurity;
  static inline int stage = 0;    // highest reached
  static inline int chapter = 0;  // highest reached
  static inline int _currentChapterOverride = -1;  // -1: not read yet

  static void SetData(const Ferrovane::Json::PlayerProfile& data);

  static int level();
  static std::int64_t GetBlueprint(EquipType equipType);

  // The chapter chosen in the menu, never above the highest reached. Read first from the stored
  // setting "currentChapter"; a write is stored and saved at once.
  static int currentChapter();
  static void set_currentChapter(int value);

  // Takes the new levels and returns the highest index whose level changed, or -1. A list of
  // another length than the last replaces it whole.
  static int UpdateSkills(const std::vector<int>& newSkills);
  // Takes the owned items; one whose rarity is outside the rarity tables is left out (logged).
  static void UpdateItems(const std::vector<Ferrovane::Json::PlayerItem>& its);
  // One entry per equipment slot; an entry naming no owned item becomes empty (both logged).
  static void NormaliseEquipped();
  // -1 when not loaded or outside the list.
  static int GetSkillLevel(SkillType skillType);
  // The number of skill levels bought.
  static int GetTotalSkills();
  // The title data's value of the skill at its level; 0 when not loaded or never bought.
  static int GetSkillValue(SkillType type);

  // A known instance takes the new rarity and level; an unknown one is added as new and the
  // new-item badge is published.
  static void UpdateItemData(std::string_view instanceId, std::string_view itemId, std::string_view type, int rarity,
                             int level);
  static bool IsItemEquipped(std::string_view instanceId);
  // The first item with that instance id, else an empty record.
  static PlayerItem GetItemData(std::string_view instanceId);
  // Removes the item and empties its slot.
  static void RevokeItem(std::string_view instanceId);
  static void ResetNewItems();

  // Back to the defaults (tests).
  static void ResetForTests();
};

// Defined after the class: their types' member initializers must be complete first.
inline PlayerProfile::EnergyData PlayerProfile::energyData;
inline PlayerProfile::RewardedVideoData PlayerProfile::rewaredVideoData;
