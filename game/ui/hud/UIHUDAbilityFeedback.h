#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class AbilityData;

// The new-ability banner: the ability's name and description for 3 s of game time (each show
// schedules its own hide; the first due ends the banner). While it lives it is the run's
// abilityFeedback hook.
class UIHUDAbilityFeedback : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 3.f;
  static UIHUDAbilityFeedback* Instance() { return instance_.get(); }

  engine::Ref<engine::Text> abilityName;
  engine::Ref<engine::Text> abilityDesc;

  void OnShowNewAbility(const AbilityData& ability);
  void OnHide();

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UIHUDAbilityFeedback> instance_;
};
