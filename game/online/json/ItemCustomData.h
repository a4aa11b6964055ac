/*
 * Declares plain value records and gives each its JSON mapping through FERROVANE_JSON_RECORD,
 * which generates the from_json and to_json that FromJson, Parse and ToJson call.
 */
#pragma once

#include <string>
#include <vector>

#include "game/online/json/WireMapping.h"

// Custom data of catalog equipment, by kind. Every array is indexed by rarity: an item's stat is
// stat_base[rarity] + stat_per_level[rarity] * level, up to max_level[rarity].

namespace Ferrovane::Json {

struct WeaponData {
  float attack_bonus = 0.0f;
  float firerate_bonus = 0.0f;
  // With stat_base {10, 20} and stat_per_level {2, 3}, rarity 1 at level 4 gives 20 + 3 * 4 = 32.
  // Reading doesn't compare the array lengths, and an absent key leaves its array empty, so check
  // the size before indexing.
  std::vector<int> max_level;
  std::vector<int> stat_base;
  std::vector<int> stat_per_level;

  bool operator==(const WeaponData&) const = default;
};
// A member missing from this list would be neither read nor written, yet operator== would still
// compare it.
FERROVANE_JSON_RECORD(WeaponData, attack_bonus, firerate_bonus, max_level, stat_base, stat_per_level)

struct ArmorData {
  float damage_resistance = 0.0f;
  float projectile_resistance = 0.0f;
  float melee_resistance = 0.0f;
  float explosion_resistance = 0.0f;
  std::vector<int> max_level;
  std::vector<int> stat_base;
  std::vector<int> stat_per_level;

  bool operator==(const ArmorData&) const = default;
};
FERROVANE_JSON_RECORD(ArmorData, damage_resistance, projectile_resistance, melee_resistance, explosion_resistance,
                      max_level, stat_base, stat_per_level)

struct DroneData {
  std::vector<int> max_level;
  std::vector<int> stat_base;
  std::vector<int> stat_per_level;

  bool operator==(const DroneData&) const = default;
};
FERROVANE_JSON_RECORD(DroneData, max_level, stat_base, stat_per_level)

struct TechData {
  // Reading accepts any string here, and an absent key leaves it empty.
  std::string attack_type_bonus;  // "melee", "range", "air" or "ground"
  std::vector<int> max_level;
  std::vector<int> stat_base;
  std::vector<int> stat_per_level;

  bool operator==(const TechData&) const = default;
};
FERROVANE_JSON_RECORD(TechData, attack_type_bonus, max_level, stat_base, stat_per_level)

}  // namespace Ferrovane::Json
