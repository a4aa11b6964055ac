#pragma once

#include "game/ui/popups/UIPopupManager.h"

// The popup manager of the run's canvas (types 0 to 6). It updates after the menu's manager, and
// leaves a back key press alone once the menu's manager acted on it. While it lives it is the
// run's hooks that show the revive and results popups.
class UIPopupManagerGame : public UIPopupManager {
 public:
  static constexpr int executionOrder = -99;
  static UIPopupManagerGame* Instance() { return instance_.get(); }

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool BackKeyTakenElsewhere() const override;

 private:
  static inline engine::Ref<UIPopupManagerGame> instance_;
};
