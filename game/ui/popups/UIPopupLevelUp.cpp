/*
 * Fills the ability buttons from a fresh draw each time the popup is enabled, and holds the run
 * paused with the HUD elements hidden until it is disabled. Both ends build the hold's name from
 * popupType, so that must not change in between.
 */
#include "game/ui/popups/UIPopupLevelUp.h"

#include "engine/core/GameObject.h"
#include "game/actors/AbilitiesManager.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/TimeScale.h"
#include "game/ui/hud/UIHUD.h"
#include "game/ui/popups/UIButtonAbility.h"

std::string UIPopupLevelUp::Hold() const { return "UIPopupLevelUp." + EnumText::Name(popupType); }

void UIPopupLevelUp::OnEnable() {
  btns.clear();
  // Inactive children are included so that buttons hidden by an earlier short draw are found
  // again.
  for (UIButtonAbility* button : gameObject().GetComponentsInChildren<UIButtonAbility>(true)) btns.emplace_back(button);
  AbilitiesManager* abilities = AbilitiesManager::Instance();
  const auto drawn = abilities ? abilities->GetRandomAbility() : std::vector<std::shared_ptr<AbilityData>>{};
  for (std::size_t j = 0; j < btns.size(); ++j) {
    if (!btns[j]) continue;
    // A draw shorter than the buttons (few abilities of positive weight) leaves the rest hidden.
    btns[j]->gameObject().SetActive(j < drawn.size());
    if (j < drawn.size()) btns[j]->SetupAbility(drawn[j]);
  }
  TimeScale::Pause(Hold());
  if (UIHUD* hud = UIHUD::Instance()) hud->ShowHUDElements(false);
}

void UIPopupLevelUp::OnDisable() {
  TimeScale::Resume(Hold());
  if (UIHUD* hud = UIHUD::Instance()) hud->ShowHUDElements(true);
}
