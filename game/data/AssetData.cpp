/*
 * Reads the keys straight into the asset, so a bad value midway leaves earlier fields overwritten.
 */
#include "game/data/AssetData.h"

#include "game/data/DataJson.h"

void AssetData::FromJson(const nlohmann::json& json) {
  DataJson::Read(json, "icon", icon);
  DataJson::Read(json, "id", id);
  DataJson::Read(json, "name", itemName);
  DataJson::Read(json, "description", description);
  DataJson::Read(json, "statsDesc", statsDesc);
}
