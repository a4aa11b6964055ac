/*
 * Fills the store's buttons from the catalog by position. HC packs are set once in Awake; SC packs
 * and the crates' visibility are worked out again at each opening, as they depend on the player.
 */
#include "game/ui/menu/UIScreenStore.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfileStats.h"

void SetupHCButtons(const std::vector<engine::Ref<UIStoreHCButton>>& buttons) {
  const Catalog* catalog = Catalog::Instance();
  if (!catalog) return;
  // Six packs and four buttons fill four; surplus buttons stay untouched.
  const std::size_t count = std::min(catalog->hcPacks.size(), buttons.size());
  for (std::size_t i = 0; i < count; ++i)
    if (buttons[i]) buttons[i]->Setup(catalog->hcPacks[i]);
}

void UIScreenStore::Awake() { SetupHCButtons(hcButtons); }

void UIScreenStore::OnEnable() {
  if (const Catalog* catalog = Catalog::Instance()) {
    const std::vector<Catalog::CurrencyPack> packs = catalog->GetUserSCPack();
    // scPacks is indexed too, for the catalog's own amount, so its size also limits the loop.
    const std::size_t count = std::min({packs.size(), scButtons.size(), catalog->scPacks.size()});
    for (std::size_t i = 0; i < count; ++i)
      if (scButtons[i]) scButtons[i]->Setup(packs[i], catalog->scPacks[i].amount);
  }
  if (cratesContainer) cratesContainer->SetActive(PlayerProfileStats::AreCrateUnlocked());
}

void UIScreenStore::UpdateCrates() {
  for (const auto& button : crateButtons)
    if (button) button->UpdateInfo();
}
