/*
 * Gathers the items below this object once at wake, then hands them out in turn through currentId,
 * which OnShowPoolItem moves on at each call.
 */
#include "game/foundation/PoolBase.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void PoolBase::Awake() {
  pool.clear();
  for (PoolItem* item : GetComponentsInChildren<PoolItem>(true)) pool.emplace_back(item);
  HideAll();
}

PoolItem* PoolBase::OnShowPoolItem(engine::Vector3 pos, engine::Quaternion rot) {
  if (pool.empty()) {
    engine::Debug::LogError("PoolBase " + name() + ": the pool has no items to show");
    return nullptr;
  }
  // currentId is public, so a value set from outside may not fit the pool.
  if (currentId < 0 || currentId >= static_cast<int>(pool.size())) currentId = 0;
  PoolItem* item = pool[static_cast<std::size_t>(currentId)].get();
  // Moved on before the null check, so a destroyed item costs one failed call instead of blocking
  // the pool. With 3 items, 2 is followed by 0.
  currentId = (currentId + 1) % static_cast<int>(pool.size());
  if (!item) {
    engine::Debug::LogError("PoolBase " + name() + ": a pooled item was destroyed");
    return nullptr;
  }
  // set_active ignores an unchanged flag, so an item still shown must be hidden first for its
  // enable callbacks to run again.
  if (!dontReset) item->set_active(false);
  item->transform().SetPositionAndRotation(pos, rot);
  item->set_active(true);
  return item;
}

void PoolBase::HideAll() {
  for (const auto& item : pool)
    if (item) item->set_active(false);
}
