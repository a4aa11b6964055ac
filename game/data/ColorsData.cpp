/*
 * Gives the menu colours built-in defaults, lets the asset's JSON replace them key by key, and
 * picks one by ColorType. Keys that the JSON leaves out keep the value already held.
 */
#include "game/data/ColorsData.h"

#include "game/data/DataJson.h"
#include "game/foundation/Utils.h"

// The rarity colours get no default, so that list stays empty until JSON supplies it.
ColorsData::ColorsData()
    : iconHC(Utils::HexToColor("F3D300")),
      iconSC(Utils::HexToColor("7BDBE7")),
      iconEnergy(Utils::HexToColor("FFFFFF")),
      iconLvl(Utils::HexToColor("FFFFFF")),
      btnBuy(Utils::HexToColor("ECDE1C")),
      btnClose(Utils::HexToColor("E9CA00")),
      btnEquip(Utils::HexToColor("5ABDFF")) {}

engine::Color ColorsData::GetColor(ColorType type) const {
  switch (type) {
    case ColorType::IconHC: return iconHC;
    case ColorType::IconSC: return iconSC;
    case ColorType::IconEnergy: return iconEnergy;
    case ColorType::IconLvl: return iconLvl;
    case ColorType::ButtonBuy: return btnBuy;
    case ColorType::ButtonClose: return btnClose;
    case ColorType::ButtonEquip: return btnEquip;
    case ColorType::None: break;
  }
  // Reached by None and by a value outside the listed cases.
  return engine::Color::white();
}

void ColorsData::FromJson(const nlohmann::json& json) {
  // A given list replaces the old one whole; it is not merged by index.
  DataJson::Read(json, "rarityColors", rarityColors);
  DataJson::Read(json, "iconHC", iconHC);
  DataJson::Read(json, "iconSC", iconSC);
  DataJson::Read(json, "iconEnergy", iconEnergy);
  DataJson::Read(json, "iconLvl", iconLvl);
  DataJson::Read(json, "btnBuy", btnBuy);
  DataJson::Read(json, "btnClose", btnClose);
  DataJson::Read(json, "btnEquip", btnEquip);
}
