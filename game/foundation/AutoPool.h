#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/foundation/PoolItem.h"

// A growable pool that a manager owns: it reuses the first hidden item and otherwise makes a new
// one through the owner's callback. It has no upper bound and never drops an item.
class AutoPool {
 public:
  // Makes one new item: the owner instantiates its template, places it and sets it up.
  using GrowAction = std::function<PoolItem*()>;

  AutoPool(GrowAction growCall, int prewarmCount);
  virtual ~AutoPool() = default;
  AutoPool(const AutoPool&) = delete;
  AutoPool& operator=(const AutoPool&) = delete;

  // Every item made so far, in creation order.
  std::vector<engine::Ref<PoolItem>> pool;
  GrowAction GetNewItem;

  // Shows the first hidden item (or a new one) at a world position and rotation. Null (and an
  // error) when a new item was needed and the callback gave none.
  virtual PoolItem* OnShowPoolItem(engine::Vector3 pos, engine::Quaternion rot);
  void HideAll();

 private:
  PoolItem* Grow();
};
