#pragma once

#include <string>
#include <vector>

#include "game/data/DataAsset.h"

// The visuals and texts of one catalog item (resources folder "Items").
class AssetData : public DataAsset {
 public:
  std::vector<std::string> icon;  // sprite names by rarity (a drop in a run shows entry 0)
  std::string id;                 // the catalog item id
  std::string itemName;           // display name (JSON key "name"; name() is the asset's own)
  std::string description;
  std::string statsDesc;          // description of the item's stat

  void FromJson(const nlohmann::json& json) override;
};
