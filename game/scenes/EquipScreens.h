#pragma once

class UIPopupEquipItemDetails;
class UIScreenEquip;

namespace game {

// The equipment screen's content under its screen root: blueprint counts, the six slots with their
// placeholders, the player's attack and hit points, the sort and fuse buttons, the scrolling
// honeycomb of item tiles and the slot chooser. Registers the item tile's template.
void BuildEquipScreen(UIScreenEquip& screen);
// The item details popup's content inside its frame's window: icon, texts, the equip and upgrade
// buttons with the costs.
void BuildItemDetailsPopup(UIPopupEquipItemDetails& popup);

}  // namespace game
