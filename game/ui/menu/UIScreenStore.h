#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/ui/menu/UIScreen.h"
#include "game/ui/menu/UIStoreCrateButton.h"
#include "game/ui/menu/UIStorePackButton.h"

// The store: crates (key, HC or free by video), HC packs for real money and SC packs for HC.
class UIScreenStore : public UIScreen {
 public:
  std::vector<engine::Ref<UIStoreCrateButton>> crateButtons;
  std::vector<engine::Ref<UIStoreHCButton>> hcButtons;
  std::vector<engine::Ref<UIStoreSCButton>> scButtons;
  engine::Ref<engine::GameObject> cratesContainer;

  // The HC packs, once.
  void Awake() override;
  // The SC packs at this player's amounts; the crates once unlocked.
  void OnEnable() override;
  void UpdateCrates();
};

// Sets up the first buttons from the catalog's HC packs, one pack each (the store and the
// insufficient-HC popup).
void SetupHCButtons(const std::vector<engine::Ref<UIStoreHCButton>>& buttons);
