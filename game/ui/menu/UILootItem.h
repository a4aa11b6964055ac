#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Enums.h"

// A reward tile: the hexagon and icon of its loot type and "x" with the amount; hidden at 0.
class UILootItem : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> hex;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> amount;
  LootType lootType = LootType::SC;

  // Takes the sprites and colours of the loot type (types past the table change nothing).
  void OnEnable() override;
  // Shown exactly when `value` > 0, with "x" and the value with thousands separators.
  void UpdateLoot(int value);
};
