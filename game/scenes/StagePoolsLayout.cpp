/*
 * Holds pool sizes, part colours and tutorial hints read from one JSON resource, and answers
 * lookups of missing names with a default.
 */
#include "game/scenes/StagePoolsLayout.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/foundation/Utils.h"

namespace {
constexpr int kFallbackCount = 4;
}

// The fallback is never filled, so with it every Count gives 4 and every ColorOf gives magenta.
// The load is asked for on each call, and a failure is logged each time.
const StagePoolsLayout& StagePoolsLayout::Shipped() {
  static const StagePoolsLayout fallback;
  const StagePoolsLayout* layout = engine::Resources::Load<StagePoolsLayout>("Layouts/StagePools");
  if (!layout) engine::Debug::LogError("StagePoolsLayout: \"Layouts/StagePools\" does not load; small stand-in pools");
  return layout ? *layout : fallback;
}

int StagePoolsLayout::Count(std::string_view pool) const {
  auto found = counts.find(pool);
  return found == counts.end() ? kFallbackCount : found->second;
}

engine::Color StagePoolsLayout::ColorOf(std::string_view part) const {
  auto found = colors.find(part);
  return found == colors.end() ? engine::Color::magenta() : found->second;
}

void StagePoolsLayout::FromJson(const nlohmann::json& json) {
  if (const auto it = json.find("counts"); it != json.end())
    for (const auto& [name, count] : it->items()) {
      // Zero is accepted, while -1 or 2.5 throws. Entries read before the bad one stay stored.
      if (!count.is_number_integer() || count.get<int>() < 0) throw std::runtime_error("bad count of " + name);
      counts[name] = count.get<int>();
    }
  if (const auto it = json.find("colors"); it != json.end())
    for (const auto& [name, hex] : it->items()) colors[name] = Utils::HexToColor(hex.get<std::string>());
  if (const auto it = json.find("tutorialTexts"); it != json.end()) tutorialTexts = it->get<std::vector<std::string>>();
}
