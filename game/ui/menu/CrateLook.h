#pragma once

#include <string>
#include <vector>

// What a crate kind shows and costs: "silver", or golden for any other type.
struct CrateLook {
  std::string name;
  std::string crateSprite;
  std::string keySprite;
  std::string hcSprite;
  int keys = 0;                    // the player's keys of this kind
  const std::vector<int>& prices;  // HC by opening number (the title data's)

  static CrateLook Of(const std::string& crateType);
};
