/*
 * Fills a blueprint tile with the player's count and the icon of its kind. UpdateData does the two
 * independently, so a missing label does not hold back the icon, nor missing assets the count. It
 * reads the profile once per call and must be called again after the count changes.
 */
#include "game/ui/menu/UIEquipBlueprintButton.h"

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/AssetManager.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/utils/Utils.h"
#include "game/ui/kit/SpriteLibrary.h"

namespace {

// Blueprint kinds number like the equipment kinds they upgrade.
std::optional<EquipType> KindOf(BlueprintType type) {
  // The numeric cast holds only while both enums keep the same order. A value below 0 or above
  // Drone gives no kind, and the label is then left as it was.
  const int value = static_cast<int>(type);
  if (value < 0 || value > static_cast<int>(EquipType::Drone)) return std::nullopt;
  return static_cast<EquipType>(value);
}

}  // namespace

void UIEquipBlueprintButton::UpdateData() {
  const std::optional<EquipType> kind = KindOf(blueprintType);
  if (kind && itemAmount) {
    const auto count = static_cast<double>(PlayerProfile::GetBlueprint(*kind));
    itemAmount->set_text("x" + Ferrovane::Utils::Utils::GetFormattedNumber(count));
  }
  AssetManager* assets = AssetManager::Instance();
  if (!assets || !assets->sprites || !itemIcon) return;
  const auto& icons = assets->sprites->bluePrintIcons;
  // A negative kind wraps to a huge index, so the one size check below catches both ends.
  const auto index = static_cast<std::size_t>(blueprintType);
  if (index >= icons.size()) {
    engine::Debug::LogError("UIEquipBlueprintButton: no blueprint icon for kind " + std::to_string(index));
    return;
  }
  itemIcon->set_sprite(SpriteLibrary::Get(icons[index]));
}
