#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ui/menu/UIBottomBarButton.h"

// The row of tabs under the menu's screens; shown exactly while the shown screen has a tab.
class UIBottomBar : public engine::Behaviour {
 public:
  static UIBottomBar* Instance() { return instance_.get(); }

  std::vector<engine::Ref<UIBottomBarButton>> buttonsList;

  void Awake() override;

  // The first tab of that type, or null.
  UIBottomBarButton* GetButton(ScreenType sType) const;
  // Selects the tab of that type and shows the bar; hides the bar when there is no such tab.
  void OnSetSelectedButton(ScreenType sType);

 private:
  static inline engine::Ref<UIBottomBar> instance_;
};
