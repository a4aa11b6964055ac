#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ui/hud/UIPoolItem.h"

// A fixed pool of the UI items placed under it: every item is taken when the pool wakes, hidden
// and made free; the pool never grows and taking an item allocates nothing.
class UIPoolBase : public engine::Behaviour {
 public:
  std::vector<engine::Ref<UIPoolItem>> items;
  std::vector<engine::Ref<UIPoolItem>> unassignedItems;  // the free items, first free first

  void Awake() override;
  // Hides the item and gives it back (nothing for null).
  void DeactiveItem(UIPoolItem* item);

 protected:
  // The first free item, taken off the free list; null when none is free.
  UIPoolItem* TakeFree();
};
