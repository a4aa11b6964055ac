#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/data/EquipType.h"

class UIEquipGearButton;

// One equipment slot of the equipment screen: the item tile equipped in it, or its placeholder.
class UIEquipSlot : public engine::Behaviour {
 public:
  EquipType itemType = EquipType::None;
  int slotIndex = 0;  // the entry of PlayerProfile::equippedItems it stands for
  engine::Ref<engine::GameObject> icon;  // shown while the slot is empty

  // The first active item tile among the slot's children, or null.
  UIEquipGearButton* equipped() const;
  // Sends the tile in the slot back to the grid and puts `item` (when given and not the one it
  // held) in its place.
  void OnEquipToggle(UIEquipGearButton* item);
};
