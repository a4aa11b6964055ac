/*
 * Turns a catalog and a Benefits level into packs, and prices an SC amount from them. PlayerPacks
 * scales and sorts the packs; HcPrice needs that ascending order, since it stops at the first pack
 * that is large enough.
 */
#include "backend/server/SoftCurrencyPrice.h"

#include <algorithm>
#include <cmath>

namespace backend::server {

namespace {

// The Benefits stat at a level (clamped to the table); null when the table has none.
std::optional<int> BenefitsStat(const nlohmann::json& skillsData, int level) {
  if (!skillsData.is_object() || !skillsData.contains("stats") || !skillsData["stats"].is_array()) return std::nullopt;
  const auto& stats = skillsData["stats"];
  if (stats.size() <= SoftCurrencyPrice::kBenefitsSkill) return std::nullopt;
  const nlohmann::json values = stats[SoftCurrencyPrice::kBenefitsSkill].value("values", nlohmann::json::array());
  if (!values.is_array() || values.empty()) return std::nullopt;
  const auto index = static_cast<std::size_t>(std::clamp<int>(level, 0, static_cast<int>(values.size()) - 1));
  return values[index].is_number_integer() ? std::optional<int>(values[index].get<int>()) : std::nullopt;
}

// An unlearned skill (-1) uses the level 0 stat less one: with values 2, 3 and 4, level -1 gives
// 1, level 0 gives 2, and level 9 is clamped to the last, 4.
int Multiplier(const nlohmann::json& skillsData, int benefitsLevel) {
  const auto stat = BenefitsStat(skillsData, std::max(benefitsLevel, 0));
  if (!stat) return 1;
  return benefitsLevel < 0 ? *stat - 1 : *stat;
}

}  // namespace

std::vector<SoftCurrencyPrice::Pack> SoftCurrencyPrice::PlayerPacks(const nlohmann::json& catalog,
                                                                    const nlohmann::json& skillsData, int benefitsLevel) {
  const int multiplier = Multiplier(skillsData, benefitsLevel);
  std::vector<Pack> packs;
  for (const auto& item : catalog.value("Catalog", nlohmann::json::array())) {
    if (item.value("ItemClass", std::string()) != "scpack") continue;
    const int amount = static_cast<int>(CatalogStore::Bundled(item, "SC"));
    const nlohmann::json prices = item.value("VirtualCurrencyPrices", nlohmann::json::object());
    const int price = prices.value("HC", 0);
    packs.push_back({price, amount * 60 * multiplier});
  }
  std::stable_sort(packs.begin(), packs.end(), [](const Pack& a, const Pack& b) { return a.amount < b.amount; });
  return packs;
}

std::optional<int> SoftCurrencyPrice::HcPrice(const std::vector<Pack>& packs, int amount) {
  if (packs.empty()) return std::nullopt;
  const auto atLeastOne = [](long long h) { return h < 2 ? 1 : static_cast<int>(h); };
  for (std::size_t i = 0; i + 1 < packs.size(); ++i) {
    // The line runs through the first pack not smaller than the amount and the pack after it. With
    // packs of 10 HC for 1000 SC, 40 for 5000 and 70 for 10000, an amount of 3000 gives -2000 x 30
    // / 5000 + 40 = 28.
    if (packs[i].amount < amount) continue;
    const Pack& a = packs[i];
    const Pack& b = packs[i + 1];
    // Two packs of equal amount would make the division below one by zero.
    if (b.amount == a.amount) return atLeastOne(a.price);
    // Single precision and rounding half to even, as the store computes it.
    const float h = static_cast<float>(amount - a.amount) * static_cast<float>(b.price - a.price) /
                        static_cast<float>(b.amount - a.amount) +
                    static_cast<float>(a.price);
    return atLeastOne(std::llrint(h));
  }
  const Pack& last = packs.back();
  if (last.amount <= 0) return std::nullopt;
  // The product is made in long long because it can exceed an int, and the division drops the
  // fraction: with the packs above, 7010 SC costs 490700 / 10000 = 49 HC.
  return atLeastOne(static_cast<long long>(amount) * last.price / last.amount);
}

}  // namespace backend::server
