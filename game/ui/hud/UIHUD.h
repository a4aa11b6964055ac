#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/actors/InputController.h"

class UILifeBar;

// The run's heads-up display root: the pause button and the joystick. It also holds the run
// session's two bars outside the pool, the mech's and the boss's, and while it lives it is the
// run's hooks for them.
class UIHUD : public engine::Behaviour {
 public:
  static UIHUD* Instance() { return instance_.get(); }

  engine::Ref<engine::Button> pauseButton;
  engine::Ref<InputController> dpad;
  engine::Ref<UILifeBar> playerLifebar;
  engine::Ref<UILifeBar> bossLifebar;

  // Shows or hides the joystick and the pause button (each when present).
  void ShowHUDElements(bool show);
  // The pause button and the back key: click sound, joystick and button hidden, the pause popup.
  void OnClickPause();

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UIHUD> instance_;
};
