/*
 * Reports, on a click, a tile whose kind was never set.
 */
#include "game/ui/menu/UIEquipItem.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void UIEquipItem::OnClickButton() {
  if (itemType == EquipType::None) engine::Debug::Log(gameObject().name() + " EquipType cannot be 'None'");
}
