#pragma once

#include "game/ui/popups/UIPopup.h"

// The pause popup: the run is paused while it is open; hidden, the joystick and the pause button
// come back. The list of the run's abilities sits on it.
class UIPopupPause : public UIPopup {
 public:
  static constexpr const char* kHold = "UIPopupPause";

  void OnEnable() override;
  void OnDisable() override;

  void OnClickResume();
  // Asks to confirm leaving the run, above the pause popup.
  void OnClickBackToMenu();
};
