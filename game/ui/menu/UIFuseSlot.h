#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ui/menu/UIEquipGearButton.h"

// One of the fusion screen's three slots: its own tile shows a copy of the chosen item, and a tap
// on that copy goes back to the fusion screen.
class UIFuseSlot : public engine::Behaviour {
 public:
  engine::Ref<UIEquipGearButton> gear;

  void Awake() override;
  void OnEnable() override { set_equipped(false); }

  // With an item: shows a copy of it and fills the slot; without: empties it.
  void OnEquipToggle(const UIEquipGearButton* item);
  bool equipped() const { return _equipped; }
  void set_equipped(bool value);
  // The slot is filled with the item of that instance id.
  bool Holds(const std::string& instanceId) const;

 private:
  bool _equipped = false;
};
