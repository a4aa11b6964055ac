#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/foundation/PoolItem.h"

// A fixed pool of the items placed under its object, reused in round-robin order: the item shown
// longest ago is taken next, even while still shown.
class PoolBase : public engine::Behaviour {
 public:
  // Every PoolItem on this object and below it, inactive ones included, in hierarchy order.
  std::vector<engine::Ref<PoolItem>> pool;
  int currentId = 0;
  // An item reused while still shown is only moved, not hidden and shown again.
  bool dontReset = false;

  // Collects the items and hides them. A deriving pool that keeps a static Instance stores it
  // first, then calls this.
  void Awake() override;

  // Shows the next item at a world position and rotation. Null (and an error) when the pool has
  // no items or the item was destroyed.
  virtual PoolItem* OnShowPoolItem(engine::Vector3 pos, engine::Quaternion rot);
  void HideAll();
};
