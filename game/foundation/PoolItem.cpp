/*
 * Both methods go by the object's own flag, so an item hidden only through its parent still counts
 * as active.
 */
#include "game/foundation/PoolItem.h"

#include "engine/core/GameObject.h"

bool PoolItem::active() const { return gameObject().activeSelf(); }

void PoolItem::set_active(bool value) {
  if (gameObject().activeSelf() != value) gameObject().SetActive(value);
}
