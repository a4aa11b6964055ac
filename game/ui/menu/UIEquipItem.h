#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/data/EquipType.h"

// The common base of the item and blueprint tiles of the menus.
class UIEquipItem : public engine::Behaviour {
 public:
  EquipType itemType = EquipType::None;
  engine::Ref<engine::Image> itemIcon;

  // Logs a tile left without a kind; does nothing otherwise.
  void OnClickButton();
};
