#pragma once

#include "game/ui/popups/UIPopup.h"

// The confirmation to leave the run from the pause popup.
class UIPopupBackToMenu : public UIPopup {
 public:
  // Hides the confirmation and the pause popup, then ends the run for the menu.
  void OnClickOK();
  // Hides the confirmation; the pause popup stays.
  void OnClickCancel();
};
