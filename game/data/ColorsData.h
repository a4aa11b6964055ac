#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "game/data/DataAsset.h"
#include "game/data/Enums.h"

// The shared colours of the menus (resource "ColorsData").
class ColorsData : public DataAsset {
 public:
  ColorsData();

  std::vector<engine::Color> rarityColors;  // by rarity
  engine::Color iconHC;
  engine::Color iconSC;
  engine::Color iconEnergy;
  engine::Color iconLvl;
  engine::Color btnBuy;
  engine::Color btnClose;
  engine::Color btnEquip;

  // The colour a widget tinted by `type` takes; white for ColorType::None.
  engine::Color GetColor(ColorType type) const;

  // Colours read as {"r","g","b","a"} or hex texts "RRGGBB[AA]". A bad value throws DataJsonError.
  void FromJson(const nlohmann::json& json) override;
};
