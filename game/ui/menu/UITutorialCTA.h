#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

enum class CTAType { upgrade = 0, silver_crate = 1, golden_crate = 2 };

constexpr std::array<std::pair<CTAType, std::string_view>, 3> EnumNames(CTAType) {
  return {{{CTAType::upgrade, "upgrade"}, {CTAType::silver_crate, "silver_crate"},
           {CTAType::golden_crate, "golden_crate"}}};
}

// A first-time marker on a button: shown until the player has done what it points at (owns an
// item or spends the crate's keys, or buys a skill level) or clicks the button.
class UITutorialCTA : public engine::Behaviour {
 public:
  CTAType type = CTAType::upgrade;
  engine::Ref<engine::Button> relatedBtn;
  engine::Ref<engine::GameObject> container;
  bool clicked = false;

  void Awake() override;
  void OnEnable() override;
  void OnButtonClick();

 private:
  void ShowContainer();
};
