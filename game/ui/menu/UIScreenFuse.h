#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/data/PlayerProfile.h"
#include "game/online/json/ScriptReplies.h"
#include "game/ui/menu/UIEquipGearButton.h"
#include "game/ui/menu/UIFuseSlot.h"
#include "game/ui/menu/UIScreen.h"

// Turns three owned items of one catalog id and rarity into one of the next rarity through
// "fuseItems". The first item put into a slot fixes the id and rarity the other two must match.
class UIScreenFuse : public UIScreen {
 public:
  static UIScreenFuse* Instance() { return instance_.get(); }

  std::vector<engine::Ref<UIFuseSlot>> equipSlots;  // three; slot 0 first
  std::vector<engine::Ref<UIEquipGearButton>> gearItems;  // grows, never shrinks
  engine::Ref<engine::Transform> gearTransform;
  const engine::Template* itemTemplate = nullptr;  // a grid tile
  engine::Ref<engine::GameObject> fuseBtn;

  void Awake() override { instance_ = this; }
  void OnDestroy() override;
  void OnEnable() override;
  // The back key, unless the menu's popups took it this frame or show one.
  void Update() override;

  void Reload();
  // The grid: every owned item below the top rarity, by kind, id, rarity (highest first), level.
  void LoadGear();
  void UpdateLocked();
  // Marks the tiles of which at least three items of that id and rarity are owned.
  void UpdateAlerts();
  void RefreshLayout();
  // A tap on a grid tile or a slot's copy.
  void OnEquipToggleItem(const UIEquipGearButton& btn);
  void OnClickFuse();
  void OnClickBack();

 private:
  engine::Task<void> Fuse();
  // The profile takes the reply's new item, its consumed ones and its balances.
  static void Apply(const Ferrovane::Json::ItemModifyResponse& reply);
  UIFuseSlot* SlotHolding(const std::string& instanceId) const;
  void EmptySlots();
  void ShowFuseButton(bool on);

  static inline engine::Ref<UIScreenFuse> instance_;
};
