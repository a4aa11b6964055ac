/*
 * Moves a hazard kind's values between JSON and the asset through one key list shared by reading
 * and writing.
 */
#include "game/data/ObstacleData.h"

#include "game/data/DataJson.h"

namespace {

// Every plain field with its JSON key (the template is a reference).
template <class Data, class Visit>
void ForEachValue(Data& data, Visit&& visit) {
  visit("spawnColor", data.spawnColor);
  visit("prewarm", data.prewarm);
  visit("spawnObstacle", data.spawnObstacle);
  visit("damage", data.damage);
  visit("speed", data.speed);
  visit("attackDistance", data.attackDistance);
  visit("attackFrecuency", data.attackFrecuency);
  visit("hp", data.hp);
}

}  // namespace

void ObstacleData::FromJson(const nlohmann::json& json) {
  ForEachValue(*this, [&json](const char* key, auto& field) { DataJson::Read(json, key, field); });
  // Read apart from the list because ToJson leaves the template out; by now the plain fields are
  // already overwritten, so a throw here does not undo them.
  DataJson::Read(json, "prefab", prefab);
}

std::string ObstacleData::ToJson() const {
  nlohmann::json json = nlohmann::json::object();
  ForEachValue(*this, [&json](const char* key, const auto& field) { json[key] = DataJson::Write(field); });
  return json.dump();
}
