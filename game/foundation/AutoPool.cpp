/*
 * Reuses hidden items instead of creating new ones. The active state is the only free marker:
 * deactivating an item makes it available to the next OnShowPoolItem, which takes the first hidden
 * one or grows the pool.
 */
#include "game/foundation/AutoPool.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

AutoPool::AutoPool(GrowAction growCall, int prewarmCount) : GetNewItem(std::move(growCall)) {
  // Room for twice the prewarmed items: 5 reserves 10. The guard keeps a negative count from
  // converting to a huge size.
  pool.reserve(prewarmCount > 0 ? 2 * static_cast<std::size_t>(prewarmCount) : 0);
  for (int i = 0; i < prewarmCount; ++i)
    if (PoolItem* item = Grow()) item->set_active(false);
}

PoolItem* AutoPool::OnShowPoolItem(engine::Vector3 pos, engine::Quaternion rot) {
  PoolItem* item = nullptr;
  for (const auto& candidate : pool) {
    // Items destroyed with their scene are skipped.
    if (candidate && !candidate->active()) {
      item = candidate.get();
      break;
    }
  }
  if (!item) item = Grow();
  if (!item) return nullptr;
  // A new item may come back shown: hide it first so its show callback runs here.
  item->set_active(false);
  // Placed while still hidden, so the show callback already sees the new position.
  item->transform().SetPositionAndRotation(pos, rot);
  item->set_active(true);
  return item;
}

void AutoPool::HideAll() {
  for (const auto& item : pool)
    if (item) item->set_active(false);
}

PoolItem* AutoPool::Grow() {
  PoolItem* item = GetNewItem ? GetNewItem() : nullptr;
  if (!item) {
    engine::Debug::LogError("AutoPool: the grow callback gave no item");
    return nullptr;
  }
  pool.emplace_back(item);
  return item;
}
