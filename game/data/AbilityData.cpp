/*
 * Fills an ability from a JSON object key by key and writes it back out as text. The nested effect
 * is left to AbilityStats, whose own reading and writing are embedded here under "stats".
 */
#include "game/data/AbilityData.h"

#include "game/data/DataJson.h"

void AbilityData::FromJson(const nlohmann::json& json) {
  DataJson::Read(json, "abilityName", abilityName);
  DataJson::Read(json, "description", description);
  DataJson::Read(json, "spawnColor", spawnColor);
  DataJson::Read(json, "showInHealStage", showInHealStage);
  DataJson::Read(json, "weight", weight);
  DataJson::Read(json, "icon", icon);
  // A missing or null "stats" keeps the current effect. The rethrow puts the outer key in front,
  // so the message tells where the bad value sits.
  if (auto it = json.find("stats"); it != json.end() && !it->is_null()) {
    try {
      stats.FromJson(*it);
    } catch (const DataJsonError& error) {
      throw DataJsonError(std::string("stats: ") + error.what());
    }
  }
}

std::string AbilityData::ToJson() const {
  nlohmann::json json = {{"abilityName", abilityName},
                         {"description", description},
                         {"spawnColor", DataJson::Write(spawnColor)},
                         {"showInHealStage", showInHealStage},
                         {"weight", weight},
                         {"stats", stats.ToJson()}};
  return json.dump();
}
