#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// The perfect banner, shown after the stage-clear banner when the mech took no hit; its
// stand-in animation ends after `duration` seconds of game time.
class UIPerfect : public engine::Behaviour {
 public:
  static UIPerfect* Instance() { return instance_.get(); }

  float duration = 1.5f;

  void Show();
  void Hide();

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UIPerfect> instance_;
};
