#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class UIEquipGearButton;
class UIEquipSlot;

// The chooser shown when a tech or drone is to be equipped and both slots of its kind are full:
// one button over each candidate slot.
class UIEquipSlotSelector : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> buttons;  // one per candidate slot, at least two
  engine::Ref<UIEquipGearButton> toEquip;
  std::vector<engine::Ref<UIEquipSlot>> slots;  // in the order of `buttons`

  void Show(UIEquipGearButton* item, std::vector<engine::Ref<UIEquipSlot>> candidates);
  // Puts the waiting item into candidate `index` and closes.
  void EquipSlot(int index);
  void OnClickSlot1() { EquipSlot(0); }
  void OnClickSlot2() { EquipSlot(1); }
  // Closes through the screen's reload, which shows the grid again.
  void OnClickExit();
};
