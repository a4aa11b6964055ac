#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "game/ui/popups/Pivot.h"
#include "game/ui/popups/UIPopupManager.h"

class UIPopupMini;

// The popup manager of the menu's canvas (types 100 to 108), with the tooltip bubble. It takes
// the back key before the run's manager.
class UIPopupManagerMain : public UIPopupManager {
 public:
  static constexpr int executionOrder = -100;
  static UIPopupManagerMain* Instance() { return instance_.get(); }

  engine::Ref<UIPopupMini> popupMini;

  void Awake() override;
  void OnDestroy() override;

  // Shows the tooltip bubble (see UIPopupMini::Show).
  void ShowPopupMini(const std::string& tx, std::optional<engine::Vector3> center = std::nullopt, float time = 2.f,
                     Pivot x = Pivot::center, Pivot y = Pivot::up, bool fadeout = true, const std::string& titleStr = "",
                     bool border = false, bool putOnTop = true, bool fitInScreen = true);
  // Hides the bubble at once when it is shown.
  void HidePopupMini();

  // Whether this manager acted on the back key in the current frame.
  bool BackHandledThisFrame() const { return HandledBackThisFrame(); }

 protected:
  // The run's manager, when it updates this frame, closes its own popups or pauses after this one.
  bool LeavesPauseToOthers() const override;

 private:
  static inline engine::Ref<UIPopupManagerMain> instance_;
};
