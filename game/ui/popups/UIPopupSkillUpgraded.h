#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/UIPopup.h"

// After a skill purchase: the skill the roulette landed on, its new level, and its value before
// and after.
class UIPopupSkillUpgraded : public UIPopup {
 public:
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> itemDesc;
  engine::Ref<engine::Text> itemLvl;
  engine::Ref<engine::Text> itemPrevValue;
  engine::Ref<engine::Text> itemNewValue;

  void OnEnable() override;
};
