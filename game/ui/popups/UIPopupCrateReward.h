#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerProfile.h"
#include "game/ui/menu/UIEquipGearButton.h"
#include "game/ui/popups/UIPopup.h"

// Reveals the item a crate gave and offers to open the same crate again, each paid opening of one
// showing at the next price of the crate's table (the last price repeating).
class UIPopupCrateReward : public UIPopup {
 public:
  engine::Ref<UIEquipGearButton> itemInfo;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> cratePrice;
  engine::Ref<engine::Text> cratePriceOld;  // its parent group is shown or hidden as a whole
  engine::Ref<engine::Image> currencyIcon;
  engine::Ref<engine::Image> crateImage;
  engine::Ref<engine::GameObject> buyButton;
  engine::Ref<engine::Button> bgButton;  // full screen; closes the popup once the item shows
  int openCount = 0;  // paid openings in this showing
  std::string crateType = "golden";

  void OnEnable() override { openCount = 0; }

  void Init(const std::string& type, bool usingkey);
  void SetItem(const PlayerProfile::PlayerItem& playerItem);
  void UpdateBuyButton();
  engine::Routine Animate(PlayerProfile::PlayerItem playerItem);
  void OnClickBuy();

 private:
  // The crate can be opened again: a key is held or it has an HC price.
  bool canOpenAgain_ = false;
};
