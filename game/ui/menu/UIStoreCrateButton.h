#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A crate of the store: opened with a key, with HC, or free after a rewarded video once its ad
// timer has run out. While priced it counts down to the free opening every half second.
class UIStoreCrateButton : public engine::Behaviour {
 public:
  static constexpr float kTimerPeriod = 0.5f;

  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::Text> itemPriceText;
  engine::Ref<engine::Text> nextAdTimer;
  engine::Ref<engine::GameObject> adButton;
  engine::Ref<engine::GameObject> buyButton;
  engine::Ref<engine::GameObject> alert;
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Image> currencyIcon;
  std::string crateType = "golden";  // "silver", else golden

  void Awake() override;
  void OnEnable() override { UpdateInfo(); }
  void OnDisable() override { CancelInvoke(); }

  void UpdateInfo();
  void UpdateTimer();
  void OnClickBuyButton();
  void OnClickAdButton();

 private:
  std::int64_t ResetTime() const;
};
