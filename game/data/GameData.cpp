/*
 * Loads the run's tuning values from JSON and writes them back. Both directions go through one
 * template that pairs keys with members: FromJson hands it a reading lambda, ToJson a writing one.
 * A field added to the class takes part in neither until it is listed there.
 */
#include "game/data/GameData.h"

#include "game/data/DataJson.h"

namespace {

// Data is deduced as GameData for reading and as const GameData for writing, so one list serves
// both and the writing side cannot alter the asset.
template <class Data, class Visit>
void ForEachField(Data& data, Visit&& visit) {
  // The key texts must match the JSON documents letter for letter: a member can be renamed freely,
  // its key cannot.
  visit("healFrecuency", data.healFrecuency);
  visit("bossFrecuency", data.bossFrecuency);
  visit("arcadeFrecuency", data.arcadeFrecuency);
  visit("stageLevelFrecuency", data.stageLevelFrecuency);
  visit("bulletMaxBounces", data.bulletMaxBounces);
  visit("XPLevels", data.XPLevels);
  visit("dropWeaponChance", data.dropWeaponChance);
  visit("dropBlueprintChance", data.dropBlueprintChance);
  visit("dropHeartChance", data.dropHeartChance);
  visit("dropHeartChanceBoss", data.dropHeartChanceBoss);
  visit("xpDrop", data.xpDrop);
  visit("xpToSCRatio", data.xpToSCRatio);
  visit("heartHealAmount", data.heartHealAmount);
  visit("heartDropCount", data.heartDropCount);
  visit("heartDropCountBoss", data.heartDropCountBoss);
  visit("playerSpeed", data.playerSpeed);
  visit("notMovingWaitTimeBeforeShot", data.notMovingWaitTimeBeforeShot);
  visit("criticalChance", data.criticalChance);
  visit("criticalDamage", data.criticalDamage);
  visit("fireRate", data.fireRate);
  visit("rayDistance", data.rayDistance);
  visit("flameHitBoxSpeed", data.flameHitBoxSpeed);
  visit("grenadeExplosionRadius", data.grenadeExplosionRadius);
  visit("nukeExplosionRadius", data.nukeExplosionRadius);
  visit("napalmRadius", data.napalmRadius);
  visit("napalmDamageRate", data.napalmDamageRate);
  visit("napalmDamageTime", data.napalmDamageTime);
  visit("pushBackLerpType", data.pushBackLerpType);
  visit("bulletSpeedPlayer", data.bulletSpeedPlayer);
  visit("bulletSpeed", data.bulletSpeed);
  visit("fastBulletSpeed", data.fastBulletSpeed);
  visit("airBulletSpeed", data.airBulletSpeed);
  visit("cannonSpeed", data.cannonSpeed);
  visit("missileSpeed", data.missileSpeed);
  visit("grenadeSpeed", data.grenadeSpeed);
  visit("nukeSpeed", data.nukeSpeed);
  visit("fireblastSpeed", data.fireblastSpeed);
  visit("homingSteerSpeed", data.homingSteerSpeed);
  visit("homingSteerDecay", data.homingSteerDecay);
  visit("missileTtl", data.missileTtl);
  visit("shieldTime", data.shieldTime);
}

}  // namespace

void GameData::FromJson(const nlohmann::json& json) {
  // Given {"bulletSpeed": 8}, a default object ends with bulletSpeed 8 and missileSpeed still 10.
  // Fields are read in list order, so a throw leaves those before the bad one already replaced.
  ForEachField(*this, [&json](const char* key, auto& field) { DataJson::Read(json, key, field); });
}

std::string GameData::ToJson() const {
  nlohmann::json json = nlohmann::json::object();
  ForEachField(*this, [&json](const char* key, const auto& field) { json[key] = DataJson::Write(field); });
  return json.dump();
}
