/*
 * Gathers a crate type's name, sprites, key count and prices from the assets, profile and title
 * data.
 */
#include "game/ui/menu/CrateLook.h"

#include "game/data/AssetManager.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"

CrateLook CrateLook::Of(const std::string& crateType) {
  const AssetManager* assets = AssetManager::Instance();
  const SpritesData empty;
  const SpritesData& sprites = assets && assets->sprites ? *assets->sprites : empty;
  if (crateType == "silver") {
    // Names and key count are copies, but `prices` refers to the title data's own list, which must
    // outlive the result.
    return {"SILVER CRATE", sprites.silverCrate, sprites.silverKeyIcon, sprites.hcIcon, PlayerProfile::silverKey,
            TitleData::cratesData.silver.price};
  }
  return {"GOLDEN CRATE", sprites.goldenCrate, sprites.goldenKeyIcon, sprites.hcIcon, PlayerProfile::goldenKey,
          TitleData::cratesData.golden.price};
}
