#pragma once

#include <string>

#include "engine/math/Color32.h"
#include "game/data/DataAsset.h"

// The data of one hazard kind (resources folder "DynamicObstacles", overridable from the title
// data's "obstacles" table), keyed by the pixel colour that places it.
class ObstacleData : public DataAsset {
 public:
  engine::Color32 spawnColor{0, 0, 0, 0};
  std::string prefab;          // path of the hazard's template
  int prewarm = 10;            // items created when the pools are set up
  bool spawnObstacle = false;  // a wall block is also placed on the hazard's tile
  int damage = 100;            // per hit to the player, or of the kind's bullets
  float speed = 2.f;           // saw speed (units/s) or laser turn rate (degrees/s)
  float attackDistance = 3.f;  // the mine's hearing range
  float attackFrecuency = 2.f; // seconds between cannon shots
  int hp = 0;                  // hits that a destructible takes

  // Overwrites the fields that the JSON object names. A bad value throws DataJsonError, and the
  // asset may be half overwritten: callers overwrite a copy and drop it on failure.
  void FromJson(const nlohmann::json& json) override;
  // The asset as JSON without its template.
  std::string ToJson() const;
};
