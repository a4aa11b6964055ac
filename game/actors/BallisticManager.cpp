/*
 * Looks up the pool for a bullet type and passes back whatever bullet that pool launches. The map
 * is filled in Awake from the child objects, so a shot asked for before then finds no pool and
 * gets null.
 */
#include "game/actors/BallisticManager.h"

#include "engine/core/Debug.h"
#include "game/foundation/EnumText.h"

void BallisticManager::Awake() {
  instance_ = this;
  for (BallisticPool* pool : GetComponentsInChildren<BallisticPool>(true)) pools[pool->bulletType] = pool;
}

void BallisticManager::OnDestroy() {
  // Clears the shared pointer only while it still names this object, so a newer manager that took
  // over in its own Awake stays reachable.
  if (instance_.get() == this) instance_ = nullptr;
}

BallisticPool* BallisticManager::PoolOf(BulletType bulletType) const {
  const auto it = pools.find(bulletType);
  BallisticPool* pool = it == pools.end() ? nullptr : it->second.get();
  if (!pool) engine::Debug::LogError("BallisticManager: no bullet pool of " + EnumText::Name(bulletType));
  return pool;
}

Bullet* BallisticManager::OnShoot(BulletType bulletType, Shooter* shooter, engine::Vector3 pos,
                                  engine::Quaternion rot) {
  BallisticPool* pool = PoolOf(bulletType);
  return pool ? pool->OnShoot(shooter, pos, rot) : nullptr;
}

Bullet* BallisticManager::OnShoot(BulletType bulletType, Shooter* shooter, engine::Vector3 pos,
                                  engine::Quaternion rot, engine::Vector3 targetPos) {
  BallisticPool* pool = PoolOf(bulletType);
  return pool ? pool->OnShoot(shooter, pos, rot, targetPos) : nullptr;
}

void BallisticManager::HideAll() {
  for (const auto& [type, pool] : pools)
    if (pool) pool->HideAll();
}
