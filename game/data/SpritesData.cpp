/*
 * Fills the menu sprite names from a JSON object, one read per field under a key equal to the
 * member's name, so a new sprite needs a member and a line here.
 */
#include "game/data/SpritesData.h"

#include "game/data/DataJson.h"

void SpritesData::FromJson(const nlohmann::json& json) {
  DataJson::Read(json, "itemHex", itemHex);
  DataJson::Read(json, "blueprintHex", blueprintHex);
  DataJson::Read(json, "bluePrintIcons", bluePrintIcons);
  DataJson::Read(json, "silverCrate", silverCrate);
  DataJson::Read(json, "goldenCrate", goldenCrate);
  DataJson::Read(json, "scIcon", scIcon);
  DataJson::Read(json, "hcIcon", hcIcon);
  DataJson::Read(json, "energyIcon", energyIcon);
  DataJson::Read(json, "goldenKeyIcon", goldenKeyIcon);
  DataJson::Read(json, "silverKeyIcon", silverKeyIcon);
}
