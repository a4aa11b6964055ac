/*
 * Indexes the child pools by type once in Awake, then routes each show request to the matching
 * pool. Requests made before Awake find no pool.
 */
#include "game/stage/ObstacleManager.h"

#include "engine/core/Debug.h"
#include "game/foundation/EnumText.h"

void ObstacleManager::Awake() {
  instance_ = this;
  pools.clear();
  // When two children share a type, the one found last is kept.
  for (ObstaclesPool* pool : GetComponentsInChildren<ObstaclesPool>(true)) pools[pool->obstacleType] = pool;
}

void ObstacleManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

PoolItem* ObstacleManager::OnShowPoolItem(ObstacleType type, engine::Vector3 pos, engine::Quaternion rot) {
  auto found = pools.find(type);
  // An entry can outlive its pool, so the reference is tested as well as the key.
  if (found == pools.end() || !found->second) {
    engine::Debug::LogError("ObstacleManager: the scene has no pool of " + EnumText::Name(type));
    return nullptr;
  }
  return found->second->OnShowPoolItem(pos, rot);
}

void ObstacleManager::HideAll() {
  for (auto& [type, pool] : pools)
    if (pool) pool->HideAll();
}
