#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/UIPopup.h"

// Too little SC: buys exactly the missing amount with HC, then repeats the action that lacked it.
class UIPopupInsufficientSC : public UIPopup {
 public:
  engine::Ref<engine::Text> hcPrice;
  int missingAmount = 0;
  std::function<void()> callback;  // kept until the next Setup

  void OnEnable() override;
  void Setup(int missing, std::function<void()> retry);
  void OnClickBuySC();

 private:
  engine::Task<void> BuySC();
};
