#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerProfile.h"
#include "game/ui/menu/UIEquipBlueprintButton.h"
#include "game/ui/menu/UIEquipGearButton.h"
#include "game/ui/menu/UIEquipSlot.h"
#include "game/ui/menu/UIEquipSlotSelector.h"
#include "game/ui/menu/UIScreen.h"

// The equipment screen: blueprint counts, the grid of owned items, the six equipment slots, the
// player's attack and hit points, the sort toggle and the way to the fusion screen. Equip changes
// are written to the profile at once and sent in one "equipItems" call when the screen is left.
class UIScreenEquip : public UIScreen {
 public:
  enum class SortMode { rarity = 0, bySlot = 1 };

  static UIScreenEquip* Instance() { return instance_.get(); }
  // Keeps its value for the life of the process.
  static inline SortMode sortMode = SortMode::rarity;

  std::vector<engine::Ref<UIEquipSlot>> equipSlots;  // entry i stands for PlayerProfile::equippedItems[i]
  std::vector<engine::Ref<UIEquipGearButton>> gearItems;  // grows by instantiation, never shrinks
  std::vector<engine::Ref<UIEquipBlueprintButton>> blueprintItems;
  engine::Ref<engine::Transform> gearTransform;
  engine::Ref<engine::Transform> blueprintsTransform;
  const engine::Template* itemTemplate = nullptr;  // one item tile
  engine::Ref<UIEquipSlotSelector> slotSelector;
  engine::Ref<engine::Text> sortModeText;
  engine::Ref<engine::Text> playerStatAttackText;
  engine::Ref<engine::Text> playerStatHPText;
  bool equippedUpdated = false;  // touched since the last save

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Rebuilds the whole screen from the profile; the selected tile stays on the same item.
  void Reload();
  void LoadBlueprints();
  void LoadGear();
  void LoadEquipped();
  // Scrolls the grid back to the top and lays it out now.
  void RefreshLayout();
  // Leaves only `btn` and the equipped items in the grid.
  void HideOtherItems(UIEquipGearButton* btn);

  // The details popup's equip button: equips or unequips the selected item.
  void OnEquipToggleItem();
  // Sends the equipped list when it changed since the last save (not awaited).
  void SaveEquipped();
  // Records that the equipped list was changed here.
  void NoteEquipChange();
  void OnClickSortMode();
  void OnClickFuse();

  UIEquipGearButton* SelectedEquipItem() const { return _selectedEquipItem.get(); }
  void set_SelectedEquipItem(UIEquipGearButton* button) { _selectedEquipItem = button; }

  // The owned items in the grid's order for a sort mode.
  static std::vector<PlayerProfile::PlayerItem> Sorted(std::vector<PlayerProfile::PlayerItem> items, SortMode mode);

 private:
  engine::Task<void> SendEquipped();
  void ApplySaved(std::vector<Ferrovane::Json::NullableText> stored);
  std::vector<engine::Ref<UIEquipSlot>> SlotsOf(EquipType type) const;
  UIEquipSlot* SlotHolding(const std::string& instanceId) const;
  UIEquipGearButton* ButtonOf(const std::string& instanceId) const;
  void Equip(UIEquipSlot& slot, UIEquipGearButton& button);

  engine::Ref<UIEquipGearButton> _selectedEquipItem;
  int changes_ = 0;            // equip changes made here, to tell a late reply from a current one
  bool saving_ = false;        // an "equipItems" call is out
  bool sendAfterCall_ = false;  // the screen was left again while it was out
  static inline engine::Ref<UIScreenEquip> instance_;
};
