#pragma once

#include "engine/core/Transform.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace game {

// The store screen under `parent`, hidden, listed on `manager`: crates, HC packs and SC packs in a
// scroll list (the top bar's money counters scroll it).
void BuildStoreScreen(UIScreenManager& manager, engine::Transform& parent);
// The crate reward, insufficient HC and SC, and buy-energy popups under `layer`, listed on `manager`.
void BuildStorePopups(UIPopupManagerMain& manager, engine::Transform& layer);
// The persistent purchase and ads adapters of the start scene (the ads' player window included).
void PlaceStoreServices();

}  // namespace game
