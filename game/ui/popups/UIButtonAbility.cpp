/*
 * Shows one offered ability and, on a click, passes it from the popup to the run and then to the
 * HUD banner.
 */
#include "game/ui/popups/UIButtonAbility.h"

#include "engine/core/GameObject.h"
#include "game/actors/AbilitiesManager.h"
#include "game/ui/hud/UIHUDAbilityFeedback.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/popups/UIPopupLevelUp.h"

void UIButtonAbility::SetupAbility(std::shared_ptr<AbilityData> offered) {
  ability = std::move(offered);
  if (!ability) return;
  if (icon) icon->set_sprite(SpriteLibrary::Get(ability->icon));
  if (text) text->set_text(ability->abilityName);
}

void UIButtonAbility::OnClickAbility() {
  // Holds its own reference, so the ability outlives the closing of the popup even if this button
  // is set up again.
  const std::shared_ptr<AbilityData> chosen = ability;
  if (!chosen) return;
  if (levelupPopup) levelupPopup->OnClickClose();
  if (AbilitiesManager* abilities = AbilitiesManager::Instance()) abilities->AddAbility(chosen);
  if (UIHUDAbilityFeedback* banner = UIHUDAbilityFeedback::Instance()) banner->OnShowNewAbility(*chosen);
}
