#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/SettingType.h"

// A switch of the settings screen: music, sound effects, HD drawing or reminders. It shows the
// setting's real state, read again after every toggle.
class UISettingsButton : public engine::Behaviour {
 public:
  static constexpr int kHDQualityLevel = 2;
  static constexpr int kStandardQualityLevel = 1;

  SettingType settingType = SettingType::None;
  engine::Ref<engine::Text> settingName;
  engine::Ref<engine::GameObject> settingOn, settingOff;
  bool bValue = true;

  void OnEnable() override { UpdateSettingButton(); }

  void UpdateSettingButton();
  void OnClickToggleSetting();
};
