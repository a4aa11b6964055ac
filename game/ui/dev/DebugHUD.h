#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The run's debug panel: previous and next stage, kill all, and the invulnerability switch. It
// hides itself when created; once the scene activates it, its show button opens it.
class DebugHUD : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> godModeText;
  engine::Ref<engine::Button> showDebugBtn;
  engine::Ref<engine::Button> hideDebugBtn;
  bool showingDebugBtns = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnPrevStage();
  void OnNextStage();
  void OnKillAll();
  void OnToggleDebugButtons();
  void OnToggleGodMode();

 private:
  void UpdateButtons();
};
