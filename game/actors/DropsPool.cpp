/*
 * Hands out inactive drops in rotation and makes a new one when none is free. OnShowPoolItem
 * places and activates whichever it gets, and returns null only if Grow fails.
 */
#include "game/actors/DropsPool.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

PoolItem* DropsPool::OnShowPoolItem(engine::Vector3 pos, engine::Quaternion rot) {
  const int size = static_cast<int>(pool.size());
  for (int i = 0; i < size; ++i) {
    // The search resumes after the last drop handed out and wraps: with 5 slots and currentId 3 it
    // tries 3, 4, 0, 1, 2. An empty pool skips the loop, so the modulo never sees zero.
    const int id = (currentId + i) % size;
    PoolItem* item = pool[static_cast<std::size_t>(id)].get();
    if (!item || item->active()) continue;
    currentId = (id + 1) % size;
    // Placed before activation, so that code run on enabling sees the new position.
    item->transform().SetPositionAndRotation(pos, rot);
    item->set_active(true);
    return item;
  }
  PoolItem* grown = Grow();
  if (!grown) return nullptr;
  grown->transform().SetPositionAndRotation(pos, rot);
  grown->set_active(true);
  return grown;
}

PoolItem* DropsPool::Grow() {
  engine::GameObject* go = itemTemplate ? engine::Instantiate(itemTemplate, &transform()) : nullptr;
  PoolItem* item = go ? go->GetComponent<PoolItem>() : nullptr;
  // Covers both a missing template and a made object that has no PoolItem.
  if (!item) {
    engine::Debug::LogError("DropsPool " + name() + ": all " + std::to_string(pool.size()) +
                            " drops are out and no more can be made; the drop is not spawned");
    return nullptr;
  }
  // Kept inactive until the caller has placed it, like a reused drop.
  item->set_active(false);
  pool.emplace_back(item);
  engine::Debug::LogWarning("DropsPool " + name() + ": grown to " + std::to_string(pool.size()) + " drops");
  return item;
}
