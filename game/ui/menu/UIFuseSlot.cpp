/*
 * Fills a fusion slot by setting up its own tile with the chosen item, so the grid tile stays in
 * place.
 */
#include "game/ui/menu/UIFuseSlot.h"

#include "engine/core/GameObject.h"

void UIFuseSlot::Awake() {
  if (gear) gear->fusing = true;
}

void UIFuseSlot::OnEquipToggle(const UIEquipGearButton* item) {
  if (item && gear) {
    gear->Setup(item->item, false);
    set_equipped(true);
  } else {
    set_equipped(false);
  }
}

void UIFuseSlot::set_equipped(bool value) {
  _equipped = value;
  if (gear) gear->gameObject().SetActive(value);
}

bool UIFuseSlot::Holds(const std::string& instanceId) const {
  // Emptying only hides the tile, so _equipped must be checked too.
  return _equipped && gear && gear->item.instanceId == instanceId;
}
