/*
 * Hands out a fixed set of child items in first-in, first-out order.
 */
#include "game/ui/hud/UIPoolBase.h"

#include "engine/core/GameObject.h"

void UIPoolBase::Awake() {
  items.clear();
  for (UIPoolItem* item : gameObject().GetComponentsInChildren<UIPoolItem>(true)) items.emplace_back(item);
  unassignedItems.clear();
  unassignedItems.reserve(items.size());
  for (const auto& item : items) {
    item->gameObject().SetActive(false);
    unassignedItems.push_back(item);
  }
}

// Repeats are not checked: an item given back twice would be handed out to two users.
void UIPoolBase::DeactiveItem(UIPoolItem* item) {
  if (!item) return;
  item->gameObject().SetActive(false);
  unassignedItems.emplace_back(item);
}

UIPoolItem* UIPoolBase::TakeFree() {
  // References whose item is gone are discarded on the way to a live one.
  while (!unassignedItems.empty()) {
    UIPoolItem* item = unassignedItems.front().get();
    unassignedItems.erase(unassignedItems.begin());
    if (item) return item;
  }
  return nullptr;
}
