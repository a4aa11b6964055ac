#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/online/json/TimeReward.h"
#include "game/online/json/WireMapping.h"
#include "game/online/json/WireRecords.h"

namespace Ferrovane::Json {

// The profile sent by "getAllUserData".
struct PlayerProfile {
  std::string id;
  std::string name;
  std::string country;
  int HC = 0;
  int SC = 0;
  int GK = 0;
  int SK = 0;
  std::int64_t time = 0;  // the server's current time
  int xp = 0;
  RewardedVideoData rewardedVideoData;
  EnergyData energyData;
  std::vector<int> skills;  // level by SkillType
  Blueprints blueprints;
  std::vector<PlayerItem> items;
  std::vector<NullableText> equippedItems;  // instance id by slot; null or "" is an empty slot
  TimeReward timeReward;
  std::vector<PlayerChapterReward> chapterRewards;
  int stage = 0;
  int chapter = 0;
  std::vector<std::string> segments;
  GameSecurity security;

  bool operator==(const PlayerProfile&) const = default;
};
FERROVANE_JSON_RECORD(PlayerProfile, id, name, country, HC, SC, GK, SK, time, xp, rewardedVideoData, energyData,
                      skills, blueprints, items, equippedItems, timeReward, chapterRewards, stage, chapter,
                      segments, security)

}  // namespace Ferrovane::Json
