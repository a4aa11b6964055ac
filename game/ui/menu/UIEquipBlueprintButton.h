#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/data/Enums.h"
#include "game/ui/menu/UIEquipItem.h"

// The equipment screen's count of one kind of blueprint.
class UIEquipBlueprintButton : public UIEquipItem {
 public:
  BlueprintType blueprintType = BlueprintType::weapon;
  engine::Ref<engine::Text> itemAmount;

  // "x" and the profile's count with thousands separators, and the kind's icon.
  void UpdateData();
};
