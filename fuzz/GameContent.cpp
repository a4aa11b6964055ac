/*
 * The resource root and asset templates must be in place before AssetManager::Instance() is
 * called; the static initialiser makes later calls do nothing.
 */
#include "fuzz/GameContent.h"

#include "engine/core/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/AssetManager.h"
#include "game/scenes/AssetTemplates.h"

namespace fuzz {

void LoadGameContent() {
  static const bool loaded = [] {
    engine::Resources::SetRoot(ContentFolder() / "resources");
    game::RegisterAssetTemplates();
    Require(AssetManager::Instance() != nullptr, "no asset manager");
    return true;
  }();
  (void)loaded;
}

}  // namespace fuzz
