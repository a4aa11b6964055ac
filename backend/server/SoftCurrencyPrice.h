#pragma once

#include <nlohmann/json.hpp>

#include <optional>

#include "backend/server/CatalogStore.h"

namespace backend::server {

// The HC price of an amount of SC, exactly as the game's store computes it: the catalog's SC packs
// as the player sees them (amount x 60 x the Benefits skill's stat), a line through neighbouring
// packs below the largest, the largest pack's rate above it; never below 1.
class SoftCurrencyPrice {
 public:
  struct Pack {
    int price;   // HC
    int amount;  // SC, as the player sees it
  };

  // The packs of a catalog ("scpack" items), ascending by amount. `benefitsLevel` is -1 when the
  // skill was not bought; `skillsData` is the title data's table (null: packs at x1).
  static std::vector<Pack> PlayerPacks(const nlohmann::json& catalog, const nlohmann::json& skillsData, int benefitsLevel);
  // None without packs.
  static std::optional<int> HcPrice(const std::vector<Pack>& packs, int amount);

  static constexpr int kBenefitsSkill = 7;
};

}  // namespace backend::server
