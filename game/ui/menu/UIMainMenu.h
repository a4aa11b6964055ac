#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ui/popups/PopupType.h"

// The root of the menu canvas. Inactive during a run; shows a single menu popup over a run.
class UIMainMenu : public engine::Behaviour {
 public:
  static UIMainMenu* Instance() { return instance_.get(); }
  // Whether the persistent profile session of the start scene runs (MyProfile's instance; tests
  // may answer it). Without one (the menu scene opened on its own) the menu root wakes as a bare
  // canvas.
  static std::function<bool()> profileSessionExists;

  engine::Ref<engine::GameObject> loader;  // the scene loader that brings the game scene in behind

  void Awake() override;
  void OnDestroy() override;

  // Over a run: the menu root and the popup, without the top bar; closing the popup puts the top
  // bar back and hides the root again.
  void ShowPopupOnly(PopupType popupType);

 private:
  static inline engine::Ref<UIMainMenu> instance_;
};
