#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/ui/menu/UIStorePackButton.h"
#include "game/ui/popups/UIPopup.h"

// Too little HC: the HC packs of the store, each bought as there.
class UIPopupInsufficientHC : public UIPopup {
 public:
  std::vector<engine::Ref<UIStoreHCButton>> hcButtons;

  void Awake() override;
  // The popup's own buy button: its sound only.
  void OnClickBuyHC();
};
