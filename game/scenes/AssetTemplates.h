#pragma once

namespace game {

// Registers the template "_AssetManager": the AssetManager with the editor's item assets (folder
// "Items"), sprites ("SpritesData") and colours ("ColorsData").
void RegisterAssetTemplates();

}  // namespace game
