#pragma once

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/stage/ObstaclesPool.h"

// The static pools of the run scene (wall and water blocks, gates, pickups, water edges, super
// mines), found among its children by their type.
class ObstacleManager : public engine::Behaviour {
 public:
  static ObstacleManager* Instance() { return instance_.get(); }

  std::map<ObstacleType, engine::Ref<ObstaclesPool>> pools;

  // The next item of that type's pool shown at pos and rot; null (logged) without such a pool.
  PoolItem* OnShowPoolItem(ObstacleType type, engine::Vector3 pos, engine::Quaternion rot);
  void HideAll();

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<ObstacleManager> instance_;
};
