/*
 * Shows a banner for a new ability and hides it again by a timed call. The run reaches it through
 * the abilityFeedback hook, which Awake installs before hiding the banner.
 */
#include "game/ui/hud/UIHUDAbilityFeedback.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "game/actors/RunHooks.h"
#include "game/data/AbilityData.h"

void UIHUDAbilityFeedback::Awake() {
  instance_ = this;
  RegisterMethod("OnHide", [this] { OnHide(); });
  RunHooks::abilityFeedback = [](const AbilityData& ability) {
    if (UIHUDAbilityFeedback* banner = Instance()) banner->OnShowNewAbility(ability);
  };
  OnHide();
}

void UIHUDAbilityFeedback::OnDestroy() {
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::abilityFeedback = nullptr;
}

void UIHUDAbilityFeedback::OnShowNewAbility(const AbilityData& ability) {
  gameObject().SetActive(true);
  std::string name = ability.abilityName;
  // Taking unsigned char matters: std::toupper is undefined for negative values other than EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  if (abilityName) abilityName->set_text(name);
  if (abilityDesc) abilityDesc->set_text(ability.description);
  // Earlier hides stay pending: with shows at 0 s and 2 s, the hide due at 3 s ends the second one
  // after 1 s.
  Invoke("OnHide", kShowSeconds);
}

void UIHUDAbilityFeedback::OnHide() { gameObject().SetActive(false); }
