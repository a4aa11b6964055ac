#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

// The menu's cheat panel: a profile reset on the backend, and two actions that do nothing.
class UICheats : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> toDisable;

  void Awake() override;

  void AddCurrency();
  void RemoveProfile();
  void LevelUp() {}

 private:
  engine::Task<void> Reset();
};
