#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/popups/UIAcquiredAbility.h"

// The run's abilities on the pause popup, in the order taken, scaling in one after the other.
class UIAcquiredAbilities : public engine::Behaviour {
 public:
  float waitBetweenAbilities = 0.1f;
  std::vector<engine::Ref<UIAcquiredAbility>> items;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Showing();
};
