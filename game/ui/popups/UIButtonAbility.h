#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/AbilityData.h"

class UIPopupLevelUp;

// One offer of the ability choice: the ability's icon and name; a click takes it.
class UIButtonAbility : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> text;
  int btnId = 0;
  std::shared_ptr<AbilityData> ability;
  engine::Ref<UIPopupLevelUp> levelupPopup;
  engine::Ref<engine::Button> btn;

  void SetupAbility(std::shared_ptr<AbilityData> offered);
  // Closes the choice (the run resumes), adds the ability to the run and announces it.
  void OnClickAbility();
};
