#pragma once

#include <cstdint>
#include <string>

#include "game/online/json/WireMapping.h"

// Records shared by the profile and the script replies. Currency members are the player's new
// totals; times are milliseconds since 1970-01-01 UTC on the server clock.

namespace Ferrovane::Json {

// The currency block of a reply (key "virtualCurrency").
struct CurrencyResponse {
  int HC = 0;
  int SC = 0;
  int SK = 0;
  int GK = 0;

  bool operator==(const CurrencyResponse&) const = default;
};
FERROVANE_JSON_RECORD(CurrencyResponse, HC, SC, SK, GK)

// Blueprint counts by equipment kind; a reply's counts replace the profile's as a whole.
struct Blueprints {
  std::int64_t armor = 0;
  std::int64_t weapon = 0;
  std::int64_t tech = 0;
  std::int64_t drone = 0;

  bool operator==(const Blueprints&) const = default;
};
FERROVANE_JSON_RECORD(Blueprints, armor, weapon, tech, drone)

struct EnergyData {
  std::int64_t energyTime = 0;  // start of the current recharge
  int energy = 0;
  int maxEnergy = 0;
  std::int64_t rechargeDuration = 0;  // per point; the next one is due at energyTime + rechargeDuration

  bool operator==(const EnergyData&) const = default;
};
FERROVANE_JSON_RECORD(EnergyData, energyTime, energy, maxEnergy, rechargeDuration)

struct RewardedVideoData {
  int energyCount = 0;  // energy ads left until energyResetTime
  std::int64_t energyResetTime = 0;
  std::int64_t lastVideoTime = 0;
  std::int64_t silverCrateResetTime = 0;
  std::int64_t goldenCrateResetTime = 0;

  bool operator==(const RewardedVideoData&) const = default;
};
FERROVANE_JSON_RECORD(RewardedVideoData, energyCount, energyResetTime, lastVideoTime, silverCrateResetTime,
                      goldenCrateResetTime)

// The run's security block: time and key feed the "gameOver" request hash.
struct GameSecurity {
  std::int64_t time = 0;
  std::string key;
  int iterations = 0;
  std::int64_t randomSeed = 0;
  int revives = 0;

  bool operator==(const GameSecurity&) const = default;
};
FERROVANE_JSON_RECORD(GameSecurity, time, key, iterations, randomSeed, revives)

// One owned equipment item.
struct PlayerItem {
  std::string type;  // catalog class
  int rarity = 0;
  int level = 0;  // zero-based
  std::string id;  // catalog item id
  std::string instanceId;

  bool operator==(const PlayerItem&) const = default;
};
FERROVANE_JSON_RECORD(PlayerItem, type, rarity, level, id, instanceId)

// A chapter-progress reward: `id` indexes the chapter's progress rewards.
struct PlayerChapterReward {
  int chapter = 0;
  int id = 0;

  bool operator==(const PlayerChapterReward&) const = default;
};
FERROVANE_JSON_RECORD(PlayerChapterReward, chapter, id)

}  // namespace Ferrovane::Json
