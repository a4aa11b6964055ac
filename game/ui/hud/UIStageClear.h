#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// The stage-clear banner. Its animation (a stand-in on game time) calls OnTryShowPerfect after
// `perfectDelay` seconds and ends after `duration`. While it lives it is the run's stageClear and
// hideStageBanners hooks.
class UIStageClear : public engine::Behaviour {
 public:
  static UIStageClear* Instance() { return instance_.get(); }

  bool showPerfect = false;
  float perfectDelay = 0.6f;
  float duration = 2.f;

  // Restarts the banner; the perfect banner follows when the mech took no hit in the stage.
  void Show();
  void Hide();
  // The banner animation's event: the perfect banner when earned.
  void OnTryShowPerfect();

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UIStageClear> instance_;
};
