#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Enums.h"

// One skill's icon on the skills screen: its name and level, or the locked mark while it is not
// learned; a tap shows the skill's current effect in the tooltip bubble.
class UISkillItem : public engine::Behaviour {
 public:
  SkillType itemType = SkillType::None;
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> itemLvl;
  engine::Ref<engine::GameObject> locked;  // optional

  void OnEnable() override { Setup(); }
  // Re-reads the skill's level from the profile.
  void Setup();
  void OnClickButton();
  int SkillLvl() const { return _skillLvl; }
  void set_SkillLvl(int value);
  // The skill's name as the screen shows it: upper case, "_" as a blank.
  static std::string DisplayName(SkillType type);

 private:
  int _skillLvl = -1;
};
