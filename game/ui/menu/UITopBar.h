#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ui/menu/UITopBarButton.h"

// The counters above the menu: level, energy, SC and HC of the loaded profile.
class UITopBar : public engine::Behaviour {
 public:
  static UITopBar* Instance() { return instance_.get(); }

  std::vector<engine::Ref<UITopBarButton>> topButtonsList;

  void Awake() override;
  void OnDestroy() override;

  // Refreshes the first counter of that type (an error in the log when there is none).
  void OnRefreshButton(TopBarButtonType bType, bool animate);
  // Refreshes every counter in list order.
  void UpdateData(bool animate);

 private:
  static inline engine::Ref<UITopBar> instance_;
};
