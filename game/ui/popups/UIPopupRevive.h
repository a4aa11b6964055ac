#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/UIPopup.h"

// The revive offer after the mech's death: a real-time countdown (it stops at 0 and closes
// nothing) and a revive for 30 HC ("revive" on the backend, or locally in an offline run).
// Closing it ends the run with the results; the run is not paused meanwhile.
class UIPopupRevive : public UIPopup {
 public:
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Text> reviveCost;
  float timer = 0.f;

  void OnEnable() override;
  void Update() override;

  void OnClickRevive();
  // Ignored while the insufficient-HC popup is open over the run and while the revive call is
  // out; otherwise closes and ends the run.
  void OnClickClose() override;

  bool reviving() const { return reviving_; }

 private:
  engine::Task<void> Revive();
  // The revive's effect on the run, once paid.
  void Revived();

  bool reviving_ = false;
};
