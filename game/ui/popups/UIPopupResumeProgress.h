#pragma once

#include "game/ui/popups/UIPopup.h"

// The menu's offer to resume the saved run. The back key closes it and keeps the saved run, so
// the offer comes back with the next start of the game scene.
class UIPopupResumeProgress : public UIPopup {
 public:
  // Leaves the menu for the saved run.
  void OnClickConfirm();
  // Deletes the saved run.
  void OnClickCancel();
};
