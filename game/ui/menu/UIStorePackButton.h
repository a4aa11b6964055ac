#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Catalog.h"

// What the store's currency pack buttons show: the pack's name, amount, price and icon.
class UIStorePackButton : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::Text> itemAmountText;
  engine::Ref<engine::Text> itemPriceText;
  engine::Ref<engine::Image> itemIcon;
  Catalog::CurrencyPack packData;
};

// An HC pack, sold for real money through the store.
class UIStoreHCButton : public UIStorePackButton {
 public:
  void Setup(const Catalog::CurrencyPack& pack);
  void OnClickBuyButton();
};

// An SC pack, sold for HC; named after the hours of SC it holds.
class UIStoreSCButton : public UIStorePackButton {
 public:
  void Setup(const Catalog::CurrencyPack& pack, int timeAmount);
  void OnClickBuyButton();
};
