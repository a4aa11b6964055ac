#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/online/json/TimeReward.h"
#include "game/online/json/WireMapping.h"
#include "game/online/json/WireRecords.h"

// Replies of the server scripts ("getAllUserData" is PlayerProfile). `success` false means the
// server refused; so does an `error` that is present at all, even empty (the server leaves the key
// out on success).

namespace Ferrovane::Json {

// "pullInfo"
struct PulledInfo {
  std::int64_t playfabTime = 0;  // the server's current time

  bool operator==(const PulledInfo&) const = default;
};
FERROVANE_JSON_RECORD(PulledInfo, playfabTime)

// "getEnergy"
struct GetEnergyResponse {
  EnergyData energyData;
  std::int64_t time = 0;  // the server's current time

  bool operator==(const GetEnergyResponse&) const = default;
};
FERROVANE_JSON_RECORD(GetEnergyResponse, energyData, time)

// "enterGame"
struct EnterGameResponse {
  bool success = false;
  EnergyData energyData;
  GameSecurity security;

  bool operator==(const EnterGameResponse&) const = default;
};
FERROVANE_JSON_RECORD(EnterGameResponse, success, energyData, security)

// "gameOver"
struct GameOverResponse {
  struct Stats {
    int stage = 0;
    int chapter = 0;
    int xp = 0;

    bool operator==(const Stats&) const = default;
  };

  struct LevelUpData {
    bool levelUp = false;
    int reward = 0;
    int level = 0;

    bool operator==(const LevelUpData&) const = default;
  };

  CurrencyResponse virtualCurrency;
  Blueprints blueprints;
  std::vector<PlayerItem> newItems;
  Stats newStats;
  LevelUpData levelUpData;
  bool stageUp = false;
  NullableText error;
  std::vector<PlayerChapterReward> chapterRewards;

  bool operator==(const GameOverResponse&) const = default;
};
FERROVANE_JSON_RECORD(GameOverResponse::Stats, stage, chapter, xp)
FERROVANE_JSON_RECORD(GameOverResponse::LevelUpData, levelUp, reward, level)
FERROVANE_JSON_RECORD(GameOverResponse, virtualCurrency, blueprints, newItems, newStats, levelUpData, stageUp,
                      error, chapterRewards)

// "changePlayerName"
struct NameChangeRequest {
  bool success = false;
  std::string status;  // the accepted name followed by the two-character country code

  bool operator==(const NameChangeRequest&) const = default;
};
FERROVANE_JSON_RECORD(NameChangeRequest, success, status)

// "convertSCtoHC", "revive"
struct SimpleCurrencyResponse {
  bool success = false;
  CurrencyResponse virtualCurrency;
  Blueprints blueprints;

  bool operator==(const SimpleCurrencyResponse&) const = default;
};
FERROVANE_JSON_RECORD(SimpleCurrencyResponse, success, virtualCurrency, blueprints)

// "onRewaredVideo"
struct RewardedVideoReponse {
  bool success = false;
  EnergyData energyData;
  RewardedVideoData rewardedVideoData;

  bool operator==(const RewardedVideoReponse&) const = default;
};
FERROVANE_JSON_RECORD(RewardedVideoReponse, success, energyData, rewardedVideoData)

// "openCrate", "upgradeItem", "fuseItems": the created or changed item and what it cost.
struct ItemModifyResponse {
  CurrencyResponse virtualCurrency;
  Blueprints blueprints;
  int rarity = 0;
  std::string itemId;
  std::string instanceId;
  int level = 0;
  std::string itemClass;
  bool success = false;
  NullableText error;
  std::vector<std::string> revokedId;  // instance ids removed from the inventory
  RewardedVideoData rewardedVideoData;

  bool operator==(const ItemModifyResponse&) const = default;
};
FERROVANE_JSON_RECORD(ItemModifyResponse, virtualCurrency, blueprints, rarity, itemId, instanceId, level, itemClass,
                      success, error, revokedId, rewardedVideoData)

// "getPlayerInfoSmall": another account's public profile.
struct PlayerInfoSmall {
  std::string name;
  std::string country;
  int level = 0;
  bool error = false;
  bool accountDontExist = false;

  bool operator==(const PlayerInfoSmall&) const = default;
};
FERROVANE_JSON_RECORD(PlayerInfoSmall, name, country, level, error, accountDontExist)

// "resetProfile"
struct SimpleResponse {
  bool success = false;
  std::string errorCode;

  bool operator==(const SimpleResponse&) const = default;
};
FERROVANE_JSON_RECORD(SimpleResponse, success, errorCode)

// "buySkill"
struct BuySkillResponse {
  std::vector<int> skills;
  CurrencyResponse virtualCurrency;
  TimeReward timeReward;  // taken only when its startTime is above 0
  bool success = false;
  std::string errorCode;

  bool operator==(const BuySkillResponse&) const = default;
};
FERROVANE_JSON_RECORD(BuySkillResponse, skills, virtualCurrency, timeReward, success, errorCode)

// "buyEnergy"
struct BuyEnergyResponse {
  bool success = false;
  EnergyData energyData;
  CurrencyResponse virtualCurrency;

  bool operator==(const BuyEnergyResponse&) const = default;
};
FERROVANE_JSON_RECORD(BuyEnergyResponse, success, energyData, virtualCurrency)

// "collectTimeReward"
struct CollectTimeRewardResponse {
  bool success = false;
  CurrencyResponse virtualCurrency;
  Blueprints blueprints;
  TimeReward timeReward;  // the restarted reward

  bool operator==(const CollectTimeRewardResponse&) const = default;
};
FERROVANE_JSON_RECORD(CollectTimeRewardResponse, success, virtualCurrency, blueprints, timeReward)

// "collectChapterReward"
struct CollectChapterRewardResponse {
  CurrencyResponse virtualCurrency;
  std::vector<PlayerChapterReward> chapterRewards;
  EnergyData energyData;
  NullableText error;

  bool operator==(const CollectChapterRewardResponse&) const = default;
};
FERROVANE_JSON_RECORD(CollectChapterRewardResponse, virtualCurrency, chapterRewards, energyData, error)

// "equipItems"
struct EquipItemsResponse {
  std::vector<NullableText> equippedItems;  // instance id by slot as the server stored it
  NullableText error;

  bool operator==(const EquipItemsResponse&) const = default;
};
FERROVANE_JSON_RECORD(EquipItemsResponse, equippedItems, error)

}  // namespace Ferrovane::Json
