#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/ScreenType.h"

// One tab of the bottom bar: selected, its icon rises by 20 and grows to 1.35 in white between
// its two lines, with its name shown. The equipment tab is locked while the player owns no item.
class UIBottomBarButton : public engine::Behaviour {
 public:
  static constexpr float kRaise = 20.f;
  static constexpr float kSelectedScale = 1.35f;

  ScreenType screenType = ScreenType::None;
  engine::Ref<engine::Image> btnIcon;
  engine::Ref<engine::Image> lineL, lineR;
  engine::Ref<engine::Text> btnText;
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::Image> img;
  engine::Vector3 origPos;
  engine::Color origCol;

  void Awake() override;
  void OnEnable() override;

  void SetSelected(bool selected);
  void UpdateLockedStatus();
  // Ignored while locked; otherwise the click sound and the tab's screen.
  void OnClickButton();
};
