#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerProfile.h"
#include "game/ui/menu/UIEquipItem.h"

// One owned item in a grid or a reward popup: its icon by rarity, its one-based level, the rarity
// tint, and the locked, selected, new-item and upgrade overlays.
class UIEquipGearButton : public UIEquipItem {
 public:
  engine::Ref<engine::Text> itemLvlText;
  std::vector<engine::Ref<engine::Graphic>> rarityPaint;
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::GameObject> selected;
  engine::Ref<engine::GameObject> alert;
  engine::Ref<engine::GameObject> upgrade;
  PlayerProfile::PlayerItem item;
  bool fusing = false;  // a tile of the fusion screen

  // `fromEquip`: the tile is on the equipment screen, the only place with the new and upgrade marks.
  void Setup(const PlayerProfile::PlayerItem& playerItem, bool fromEquip);
  void UpdateLocked(bool on) { Switch(locked, on); }
  void UpdateSelected(bool on) { Switch(selected, on); }
  void UpdateAlert(bool on) { Switch(alert, on); }
  void UpdateUpgrade(bool on) { Switch(upgrade, on); }
  // Plays the click; on the equipment screen selects the tile and opens the item's details.
  void OnClickItem();

 private:
  static void Switch(const engine::Ref<engine::GameObject>& overlay, bool on);
};
