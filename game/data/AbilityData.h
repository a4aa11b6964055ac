#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color32.h"
#include "game/data/AbilityStats.h"
#include "game/data/DataAsset.h"

// One ability of the run (resources folder "Abilities"). The asset's own name, not abilityName,
// identifies it in the saved run and in the title data's "abilities" table.
class AbilityData : public DataAsset {
 public:
  std::string abilityName;        // shown to the player
  std::string description;        // shown to the player
  engine::Color32 spawnColor{0, 0, 0, 0};  // pixel colour of its pickup in a stage image
  bool showInHealStage = false;   // may be drawn for a heal room's pickup
  float weight = 100.f;           // relative chance in random draws
  std::string icon;               // name of its sprite
  AbilityStats stats;             // the ability's effect

  // Overwrites the fields that the JSON object names (stats as a nested object, field by field).
  // A bad value throws DataJsonError, and the asset may be half overwritten: callers overwrite
  // a copy and drop it on failure.
  void FromJson(const nlohmann::json& json) override;
  // The asset as JSON without its icon.
  std::string ToJson() const;
};
