/*
 * Lets the player decide which of several full slots gives way to a waiting item. Show stores the
 * item and the candidates and lays a button over each slot. The index of the tapped button then
 * picks the slot in EquipSlot, which swaps the tile, records the change and closes.
 */
#include "game/ui/menu/UIEquipSlotSelector.h"

#include <cstddef>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/PlayerProfile.h"
#include "game/ui/menu/UIEquipGearButton.h"
#include "game/ui/menu/UIEquipSlot.h"
#include "game/ui/menu/UIScreenEquip.h"

void UIEquipSlotSelector::Show(UIEquipGearButton* item, std::vector<engine::Ref<UIEquipSlot>> candidates) {
  toEquip = item;
  slots = std::move(candidates);
  for (std::size_t i = 0; i < slots.size() && i < buttons.size(); ++i)
    if (buttons[i] && slots[i]) buttons[i]->set_position(slots[i]->transform().position());
  gameObject().SetActive(true);
}

void UIEquipSlotSelector::EquipSlot(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= slots.size() || !slots[index] || !toEquip) {
    engine::Debug::LogError("UIEquipSlotSelector: no slot " + std::to_string(index) + " to equip into");
    OnClickExit();
    return;
  }
  UIEquipSlot& slot = *slots[index];
  slot.OnEquipToggle(toEquip.get());
  // The profile entry is written before closing, because Reload places the tiles from this list
  // and would undo a swap made only in the hierarchy.
  auto& equipped = PlayerProfile::equippedItems;
  if (slot.slotIndex >= 0 && static_cast<std::size_t>(slot.slotIndex) < equipped.size())
    equipped[slot.slotIndex] = toEquip->item.instanceId;
  if (UIScreenEquip* screen = UIScreenEquip::Instance()) screen->NoteEquipChange();
  OnClickExit();
}

void UIEquipSlotSelector::OnClickExit() {
  if (UIScreenEquip* screen = UIScreenEquip::Instance())
    screen->Reload();
  else
    gameObject().SetActive(false);
}
