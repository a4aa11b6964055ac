#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "game/data/EnemyData.h"
#include "game/foundation/AutoPool.h"

class Enemy;

// The game scene's enemies: one growable pool per kind keyed by its spawn colour, the living
// (activated) enemies in activation order, the stage-clear banner when that list empties, and
// the mech's nearest-enemy query. Main thread only.
class EnemiesManager : public engine::Behaviour {
 public:
  struct ColorLess {
    bool operator()(engine::Color32 a, engine::Color32 b) const;
  };

  static EnemiesManager* Instance() { return instance_.get(); }
  // The run's difficulty level: the current stage over stageLevelFrecuency (0 without a stage
  // manager or with a frequency below 1).
  static int CurrentLevel();
  static float GetRadiusModifier(EnemyType eType) { return eType == EnemyType::Drone ? 2.f : 1.f; }

  std::vector<engine::Ref<Enemy>> alive;
  std::vector<std::shared_ptr<EnemyData>> enemyData;
  std::map<engine::Color32, std::unique_ptr<AutoPool>, ColorLess> pools;

  PoolItem* SpawnEnemy(engine::Color32 enemyType, engine::Vector3 pos);
  // Appends an enemy not yet in the list.
  void AddEnemy(Enemy* e);
  void MarkDead(Enemy* dead);
  void ClearAlive() { alive.clear(); }
  void HideAll();
  void KillAll();
  engine::Transform* GetNearestEnemy(engine::Vector3 fromPos, float maxDist, bool onlyShootable) const;
  void OnPlayerDeath();
  std::shared_ptr<EnemyData> GetEnemyData(engine::Color32 enemyType) const;
  std::shared_ptr<EnemyData> GetEnemyData(EnemyType enemyType) const;
  // Builds the pools from the asset manager's data (or from enemyData when it has none).
  void LoadAssets();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<AutoPool> MakePool(const std::shared_ptr<EnemyData>& data);

  static inline engine::Ref<EnemiesManager> instance_;
};
