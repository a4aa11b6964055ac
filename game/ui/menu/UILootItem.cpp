/*
 * Dresses a reward tile in two separate steps: enabling it picks hexagon, icon and tint by
 * lootType, and UpdateLoot sets the amount and the visibility. lootType has to be set before the
 * tile is enabled, since the look is taken only in OnEnable.
 */
#include "game/ui/menu/UILootItem.h"

#include "game/data/AssetManager.h"
#include "game/foundation/utils/Utils.h"
#include "game/ui/kit/SpriteLibrary.h"

void UILootItem::OnEnable() {
  AssetManager* assets = AssetManager::Instance();
  const SpritesData* sprites = assets ? assets->sprites.get() : nullptr;
  const ColorsData* colors = assets ? assets->colors.get() : nullptr;
  if (!sprites || !colors || !hex || !icon) return;
  const auto set = [&](const std::string& hexSprite, const std::string& iconSprite, engine::Color tint) {
    hex->set_sprite(SpriteLibrary::Get(hexSprite));
    icon->set_sprite(SpriteLibrary::Get(iconSprite));
    icon->set_color(tint);
  };
  const engine::Color white = engine::Color::white();
  switch (lootType) {
    case LootType::SC:
      set(sprites->itemHex, sprites->scIcon, colors->iconSC);
      break;
    case LootType::weaponBP:
    case LootType::armorBP:
    case LootType::techBP:
    case LootType::droneBP: {
      // The blueprint icons lie one behind the enum: a loot type of value 1 reads entry 0. An
      // index past the list passes an empty sprite name instead of reading out of bounds.
      const auto index = static_cast<std::size_t>(lootType) - 1;
      set(sprites->blueprintHex, index < sprites->bluePrintIcons.size() ? sprites->bluePrintIcons[index] : "", white);
      break;
    }
    case LootType::HC:
      set(sprites->itemHex, sprites->hcIcon, colors->iconHC);
      break;
    case LootType::energy:
      set(sprites->itemHex, sprites->energyIcon, colors->iconEnergy);
      break;
    case LootType::goldenKey:
      set(sprites->itemHex, sprites->goldenKeyIcon, white);
      break;
    case LootType::silverKey:
      set(sprites->itemHex, sprites->silverKeyIcon, white);
      break;
    default:
      break;
  }
}

void UILootItem::UpdateLoot(int value) {
  // Activating a hidden tile can run OnEnable, so the sprites may be picked at this point.
  gameObject().SetActive(value > 0);
  if (amount) amount->set_text("x" + Ferrovane::Utils::Utils::GetFormattedNumber(value));
}
