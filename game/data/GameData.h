#pragma once

#include <vector>

#include "game/data/DataAsset.h"
#include "game/foundation/LerpType.h"

// The run's tuning values (resource "GameData", overridable from the title data's "gameData").
class GameData : public DataAsset {
 public:
  int healFrecuency = 5;
  int bossFrecuency = 13;
  int arcadeFrecuency = 4;
  int stageLevelFrecuency = 10;  // stages per difficulty level
  int bulletMaxBounces = 2;
  std::vector<float> XPLevels;  // the run's cumulative level-up thresholds
  float dropWeaponChance = 0.005f;
  float dropBlueprintChance = 0.03f;
  float dropHeartChance = 0.2f;
  float dropHeartChanceBoss = 0.2f;
  float xpDrop = 100.f;  // experience per kill
  float xpToSCRatio = 0.2f;
  int heartHealAmount = 50;
  int heartDropCount = 2;
  int heartDropCountBoss = 4;
  float playerSpeed = 4.1f;
  float notMovingWaitTimeBeforeShot = 0.2f;
  float criticalChance = 0.05f;
  float criticalDamage = 1.5f;
  float fireRate = 1.5f;
  float rayDistance = 100.f;
  float flameHitBoxSpeed = 15.f;
  float grenadeExplosionRadius = 1.5f;
  float nukeExplosionRadius = 1.5f;
  float napalmRadius = 1.5f;
  float napalmDamageRate = 0.2f;
  float napalmDamageTime = 3.f;
  LerpType pushBackLerpType = LerpType::EaseOut;  // enemy push-back easing
  float bulletSpeedPlayer = 14.f;
  float bulletSpeed = 6.f;
  float fastBulletSpeed = 24.f;
  float airBulletSpeed = 4.f;
  float cannonSpeed = 6.f;
  float missileSpeed = 10.f;
  float grenadeSpeed = 6.f;
  float nukeSpeed = 30.f;
  float fireblastSpeed = 15.f;
  float homingSteerSpeed = 3.f;
  float homingSteerDecay = 0.1f;
  float missileTtl = 3.f;
  float shieldTime = 5.f;

  // Overwrites the fields that the JSON object names and leaves the others as they were. A bad
  // value throws DataJsonError (callers overwrite a copy and drop it on failure).
  void FromJson(const nlohmann::json& json) override;
  std::string ToJson() const;
};
