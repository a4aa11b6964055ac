/*
 * Keeps a switch in step with the setting it controls. ReadState asks the owner of the setting,
 * and UpdateSettingButton copies the answer into bValue and the on and off objects. A click writes
 * the opposite state to the owner and then reads it back, so the owner has the last word.
 */
#include "game/ui/menu/UISettingsButton.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/MixLevels.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/NotificationMgr.h"

namespace {

// The setting's state now; none for a type outside the four.
std::optional<bool> ReadState(SettingType type) {
  MixLevels* mixer = MixLevels::Instance();
  switch (type) {
    // Without a mixer this is a real "off", not an empty result; empty is kept for an undefined
    // type.
    case SettingType::Music: return mixer && !mixer->MusicMuted();
    case SettingType::Sfx: return mixer && !mixer->SfxMuted();
    case SettingType::HD: return engine::QualitySettings::GetQualityLevel() == UISettingsButton::kHDQualityLevel;
    case SettingType::Notifications: return NotificationMgr::NotificationsEnabled();
    case SettingType::None: break;
  }
  return std::nullopt;
}

void ShowActive(engine::GameObject* object, bool active) {
  // Skips objects already in the wanted state, so SetActive is called only for a real change.
  if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

void UISettingsButton::UpdateSettingButton() {
  const std::optional<bool> state = ReadState(settingType);
  if (!state) {
    engine::Debug::Log("undefined settingType " + EnumText::Name(settingType));
    // Leaves bValue, the name and both objects as they were.
    return;
  }
  bValue = *state;
  std::string name = EnumText::Name(settingType);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  if (settingName) settingName->set_text(name);
  ShowActive(settingOn.get(), bValue);
  ShowActive(settingOff.get(), !bValue);
}

void UISettingsButton::OnClickToggleSetting() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
  const bool wasOn = bValue;
  // Only provisional: the final UpdateSettingButton overwrites it, so a change that did not take
  // effect, such as music without a mixer, shows the real state again.
  bValue = !bValue;
  MixLevels* mixer = MixLevels::Instance();
  switch (settingType) {
    case SettingType::Music:
      // The mixer stores the opposite sense: music switched on means muted is false.
      if (mixer) mixer->set_MusicMuted(!bValue);
      break;
    case SettingType::Sfx:
      if (mixer) mixer->set_SfxMuted(!bValue);
      break;
    case SettingType::HD:
      engine::QualitySettings::SetQualityLevel(wasOn ? kStandardQualityLevel : kHDQualityLevel);
      break;
    case SettingType::Notifications:
      NotificationMgr::ToggleNotifications(!wasOn);
      break;
    case SettingType::None:
      engine::Debug::Log("undefined settingType " + EnumText::Name(settingType));
      break;
  }
  UpdateSettingButton();
}
