/*
 * Lists the run's abilities by filling the icon slots found under this object, then starting their
 * scale-ins one at a time. The routine starts on every enable and is stopped by name on disable.
 */
#include "game/ui/popups/UIAcquiredAbilities.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "game/actors/AbilitiesManager.h"
#include "game/ui/kit/SpriteLibrary.h"

void UIAcquiredAbilities::Awake() {
  items.clear();
  for (UIAcquiredAbility* item : gameObject().GetComponentsInChildren<UIAcquiredAbility>(true)) items.emplace_back(item);
}

void UIAcquiredAbilities::OnEnable() { StartRoutine("Showing", Showing()); }

void UIAcquiredAbilities::OnDisable() { StopRoutine("Showing"); }

engine::Routine UIAcquiredAbilities::Showing() {
  // Slots are switched off first so that switching them on below runs their OnEnable, which hides
  // the image until its turn.
  for (const auto& item : items)
    if (item) item->gameObject().SetActive(false);
  AbilitiesManager* abilities = AbilitiesManager::Instance();
  const auto acquired = abilities ? abilities->GetAcquiredAbilites() : std::vector<std::shared_ptr<AbilityData>>{};
  // Abilities beyond the available slots are left out: 8 abilities with 6 slots show 6.
  const std::size_t shown = std::min(acquired.size(), items.size());
  for (std::size_t j = 0; j < shown; ++j) {
    if (!items[j] || !acquired[j]) continue;
    if (items[j]->img) items[j]->img->set_sprite(SpriteLibrary::Get(acquired[j]->icon));
    items[j]->gameObject().SetActive(true);
  }
  for (std::size_t i = 0; i < shown; ++i) {
    // The wait is also the scale-in time, so one icon finishes about when the next begins.
    if (items[i]) items[i]->StartScaleIn(waitBetweenAbilities);
    co_await engine::WaitForSecondsRealtime{waitBetweenAbilities};
  }
}
