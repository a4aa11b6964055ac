#pragma once

#include <string>
#include <vector>

#include "game/data/DataAsset.h"

// The shared sprites of the menus (resource "SpritesData"), by sprite name.
class SpritesData : public DataAsset {
 public:
  std::string itemHex;
  std::string blueprintHex;
  std::vector<std::string> bluePrintIcons;  // by blueprint type
  std::string silverCrate;
  std::string goldenCrate;
  std::string scIcon;
  std::string hcIcon;
  std::string energyIcon;
  std::string goldenKeyIcon;
  std::string silverKeyIcon;

  void FromJson(const nlohmann::json& json) override;
};
