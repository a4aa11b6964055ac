/*
 * Keeps a slot's content in the transform hierarchy: the active item tile parented under the slot
 * is the equipped one, and equipped() looks it up each time. Equipping moves the grid's own tile
 * in here.
 */
#include "game/ui/menu/UIEquipSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/menu/UIEquipGearButton.h"
#include "game/ui/menu/UIScreenEquip.h"

UIEquipGearButton* UIEquipSlot::equipped() const {
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::Transform* child = transform().GetChild(i);
    if (!child || !child->gameObject().activeSelf()) continue;
    if (auto* button = child->GetComponent<UIEquipGearButton>()) return button;
  }
  return nullptr;
}

void UIEquipSlot::OnEquipToggle(UIEquipGearButton* item) {
  UIEquipGearButton* held = equipped();
  UIScreenEquip* screen = UIScreenEquip::Instance();
  // The old tile leaves first, because equipped() returns the first active child and would
  // otherwise go on finding it.
  if (held && screen && screen->gearTransform) held->transform().SetParent(screen->gearTransform.get(), false);
  if (item && item != held) {
    item->transform().SetParent(&transform(), false);
    auto* rect = dynamic_cast<engine::RectTransform*>(&item->transform());
    auto* own = dynamic_cast<engine::RectTransform*>(&transform());
    // With both anchors at one point, sizeDelta is the tile's full size, so it takes on the slot's
    // size.
    if (rect && own) {
      rect->set_anchorMin({0.5f, 0.5f});
      rect->set_anchorMax({0.5f, 0.5f});
      rect->set_anchoredPosition({0.f, 0.f});
      rect->set_sizeDelta(own->rect().size());
    }
    item->transform().set_localPosition({0.f, 0.f, 0.f});
  }
  if (icon) icon->SetActive(equipped() == nullptr);
}
