/*
 * Declares a black market deal button that returns to its unsold look whenever it is enabled and
 * leaves the purchase to its popup.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIPopupBlackMarket;

// A placeholder deal of the black market.
class UIButtonBlackMarket : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> dealIcon;
  engine::Ref<engine::Text> textDealName;
  engine::Ref<engine::Text> textDealQty;
  engine::Ref<engine::Text> textDealCost;
  engine::Ref<engine::Text> textSold;
  engine::Ref<engine::GameObject> soldTickGO;
  engine::Ref<engine::Button> btn;
  // Optional: when unset, a click uses the popup's shared instance.
  engine::Ref<UIPopupBlackMarket> popup;

  void OnEnable() override { SetupDeal(); }
  void SetupDeal();
  void SetSold();
  void OnClickBuyDeal();
};
