/*
 * Shows one owned item on a tile and opens its details on a click. Setup keeps its own copy of the
 * item and redraws everything from it, so the tile must be set up again after the item changes.
 * OnClickItem hands that copy to the popup.
 */
#include "game/ui/menu/UIEquipGearButton.h"

#include "engine/core/GameObject.h"
#include "game/data/AssetManager.h"
#include "game/data/PlayerProfileStats.h"
#include "game/foundation/SoundFxManager.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/ui/menu/UIScreenEquip.h"
#include "game/ui/popups/UIPopupEquipItemDetails.h"
#include "game/ui/popups/UIPopupManagerMain.h"

void UIEquipGearButton::Switch(const engine::Ref<engine::GameObject>& overlay, bool on) {
  if (overlay && overlay->activeSelf() != on) overlay->SetActive(on);
}

void UIEquipGearButton::Setup(const PlayerProfile::PlayerItem& playerItem, bool fromEquip) {
  item = playerItem;
  itemType = item.type;
  AssetManager* assets = AssetManager::Instance();
  if (assets && itemIcon) {
    const auto asset = assets->GetItemAsset(item.id);
    // The cast would turn a negative rarity into a huge index, so the sign is tested as well as
    // the size; out of range, the old icon stays.
    const auto rarity = static_cast<std::size_t>(item.rarity);
    if (item.rarity >= 0 && rarity < asset->icon.size()) itemIcon->set_sprite(SpriteLibrary::Get(asset->icon[rarity]));
  }
  // Stored levels start at 0, so level 0 reads "Lv.1".
  if (itemLvlText) itemLvlText->set_text("Lv." + std::to_string(item.level + 1));
  if (assets && assets->colors && item.rarity >= 0 &&
      static_cast<std::size_t>(item.rarity) < assets->colors->rarityColors.size()) {
    const engine::Color tint = assets->colors->rarityColors[static_cast<std::size_t>(item.rarity)];
    // Only the hue changes; each graphic keeps its own alpha, so translucent parts stay so.
    for (const auto& graphic : rarityPaint)
      if (graphic) graphic->set_color({tint.r, tint.g, tint.b, graphic->color().a});
  }
  // A tile may be set up more than once, so marks left by its previous item are cleared.
  UpdateLocked(false);
  UpdateSelected(false);
  // The upgrade mark needs an equipped item; for others CanUpgrade is not even asked.
  UpdateUpgrade(fromEquip && item.Equipped() && PlayerProfileStats::CanUpgrade(item));
  UpdateAlert(fromEquip && item.isNew);
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void UIEquipGearButton::OnClickItem() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
  // Tested after the sound, so a fusion tile still clicks.
  if (fusing) return;  // the fusion screen takes its own tiles
  if (UIScreenEquip* screen = UIScreenEquip::Instance()) screen->set_SelectedEquipItem(this);
  UIPopupManagerMain* popups = UIPopupManagerMain::Instance();
  auto* details = popups ? popups->ShowPopup<UIPopupEquipItemDetails>(PopupType::EquipItemDetails) : nullptr;
  if (details) details->Setup(item);
}
