/*
 * Each test fills the static player profile with owned items and equipped ids, opens the equipment
 * screen, and then acts through the details popup, the slot chooser or the sort button. Results
 * are read back from two sides, the profile (Equipped) and the widgets (InSlot, Grid), because
 * both have to agree after every change. Profile data is set before ShowEquip so that the screen
 * is built from it; later direct edits need a Reload to appear. Grid lists instance ids in display
 * order and leaves out what is equipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "game/data/PlayerProfileStats.h"
#include "tests/game/ui/menu/EquipTestSupport.h"

namespace {

using gameuitest::EquipTest;
using SortMode = UIScreenEquip::SortMode;
using Ids = std::vector<std::string>;

class EquipScreenTest : public EquipTest {};

// By rarity, the cannon and the vest tie at 3 and the cannon leads although its level is lower (1
// against 2), so the slot decides before the level does. The three rifles tie on both, and their
// levels 4, 2 and 0 set their order. By slot, the weapons come first and rarity then puts the
// cannon ahead of the rifles.
TEST_F(EquipScreenTest, BothSortModesOrderTheGridAndEqualItemsByLevelHighestFirst) {
  Own("rifleLow", "weapon_pulse_rifle", EquipType::Weapon, 1, 0);
  Own("vest", "armor_plate_vest", EquipType::Armor, 3, 2);
  Own("rifleHigh", "weapon_pulse_rifle", EquipType::Weapon, 1, 4);
  Own("tech", "tech_sky_hunter", EquipType::Tech, 1, 0);
  Own("cannon", "weapon_scatter_cannon", EquipType::Weapon, 3, 1);
  Own("drone", "drone_scout", EquipType::Drone, 0, 0);
  Own("rifleMid", "weapon_pulse_rifle", EquipType::Weapon, 1, 2);
  ShowEquip();
  struct Case {
    SortMode mode;
    const char* label;
    Ids grid;
  };
  for (const Case& c : {Case{SortMode::rarity, "By Rarity", {"cannon", "vest", "rifleHigh", "rifleMid", "rifleLow", "tech", "drone"}},
                        Case{SortMode::bySlot, "By Slot", {"cannon", "rifleHigh", "rifleMid", "rifleLow", "vest", "tech", "drone"}}}) {
    // The mode is static and may start as either one, so the button is clicked only when a change
    // is needed.
    if (UIScreenEquip::sortMode != c.mode) Screen().OnClickSortMode();
    EXPECT_EQ(Screen().sortModeText->text(), c.label);
    EXPECT_EQ(Grid(), c.grid) << c.label;
  }
  // The mode outlives the screen.
  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  UIScreenManager::Instance()->ShowScreen(ScreenType::Equip);
  // "By Slot" is what the last case left selected.
  EXPECT_EQ(Screen().sortModeText->text(), "By Slot");
}

TEST_F(EquipScreenTest, EquippingAWeaponOverAnotherSwapsThem) {
  Own("old", "weapon_pulse_rifle", EquipType::Weapon);
  Own("new", "weapon_scatter_cannon", EquipType::Weapon, 2, 2);
  PlayerProfile::equippedItems[0] = "old";
  ShowEquip();
  EXPECT_EQ(InSlot(0), "old");
  EXPECT_EQ(Grid(), Ids{"new"});
  // Taken with the old rifle equipped, to show below that the swap really changes the damage and
  // not only the icons.
  const int before = PlayerProfileStats::GetPlayerDamage();

  Open("new").OnClickEquipToggle();
  EXPECT_FALSE(Details().gameObject().activeSelf());
  EXPECT_EQ(Screen().SelectedEquipItem(), nullptr);
  EXPECT_EQ(Equipped(0), "new");
  EXPECT_EQ(InSlot(0), "new");
  EXPECT_EQ(Grid(), Ids{"old"});
  EXPECT_TRUE(Screen().equippedUpdated);
  EXPECT_NE(PlayerProfileStats::GetPlayerDamage(), before);
  EXPECT_EQ(Screen().playerStatAttackText->text(), std::to_string(PlayerProfileStats::GetPlayerDamage()));

  // Unequipping empties the slot and shows its placeholder.
  Open("new").OnClickEquipToggle();
  // An empty slot is stored as no value, not as an empty string; InSlot turns that into "" for the
  // widget check.
  EXPECT_EQ(PlayerProfile::equippedItems[0], std::nullopt);
  EXPECT_EQ(InSlot(0), "");
  EXPECT_TRUE(Screen().equipSlots[0]->icon->activeSelf());
  EXPECT_EQ(Grid(), (Ids{"new", "old"}));
}

TEST_F(EquipScreenTest, AThirdTechOpensTheChooserOverTheTechSlots) {
  Own("t1", "tech_sky_hunter", EquipType::Tech);
  Own("t2", "tech_sky_hunter", EquipType::Tech, 1);
  Own("t3", "tech_close_guard", EquipType::Tech, 2);
  Own("spare", "weapon_pulse_rifle", EquipType::Weapon);
  // Both tech slots are taken, so there is no free one for the third tech and the player has to
  // pick which to replace.
  PlayerProfile::equippedItems[2] = "t1";
  PlayerProfile::equippedItems[3] = "t2";
  ShowEquip();
  UIEquipSlotSelector& chooser = *Screen().slotSelector;

  // Cancelling has to come first: it leaves "t3" unequipped, so the second pass can open the
  // chooser again from the same state.
  for (bool choose : {false, true}) {
    Open("t3").OnClickEquipToggle();
    ASSERT_TRUE(chooser.gameObject().activeSelf());
    EXPECT_EQ(Grid(), Ids{"t3"}) << "only the item to equip is left in the grid";
    ASSERT_EQ(chooser.slots.size(), 2u);
    EXPECT_EQ(chooser.slots[0]->slotIndex, 2);
    EXPECT_EQ(chooser.slots[1]->slotIndex, 3);
    // The chooser's button lies exactly over the slot it stands for, so a layout change to the
    // slots must carry the buttons along.
    EXPECT_EQ(chooser.buttons[1]->position(), Screen().equipSlots[3]->transform().position());
    if (choose) {
      chooser.OnClickSlot2();
      EXPECT_EQ(Equipped(2), "t1");
      EXPECT_EQ(Equipped(3), "t3");
      EXPECT_EQ(InSlot(3), "t3");
      // The replaced "t2" returns to the grid, and "spare", hidden while the chooser was open, is
      // back too.
      EXPECT_EQ(Grid(), (Ids{"t2", "spare"}));
    } else {
      chooser.OnClickExit();
      EXPECT_EQ(Equipped(3), "t2");
      EXPECT_EQ(Grid(), (Ids{"t3", "spare"}));
    }
    EXPECT_FALSE(chooser.gameObject().activeSelf());
    // Expected after cancelling as well as after a choice.
    EXPECT_TRUE(Screen().equippedUpdated);
  }
}

TEST_F(EquipScreenTest, NewItemBadgesShowOnlyHereAndAreClearedOnLeaving) {
  Own("fresh", "weapon_pulse_rifle", EquipType::Weapon).isNew = true;
  Own("old", "drone_scout", EquipType::Drone);
  // Enough weapon blueprints for the next level, so being equipped is what separates the two
  // upgrade badges below.
  PlayerProfile::blueprints.weapon = 10;
  PlayerProfile::equippedItems[0] = "fresh";
  ShowEquip();
  EXPECT_TRUE(Tile("fresh").alert->activeSelf());
  EXPECT_FALSE(Tile("old").alert->activeSelf());
  EXPECT_TRUE(Tile("fresh").upgrade->activeSelf()) << "equipped with the blueprints for the next level";
  EXPECT_FALSE(Tile("old").upgrade->activeSelf()) << "not equipped";

  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  // Leaving the screen clears the flag in the profile itself, not just on the tile, and does so
  // for an equipped item too.
  EXPECT_FALSE(PlayerProfile::items[0].isNew);
  EXPECT_FALSE(PlayerProfileStats::HasNewItem());
  UIScreenManager::Instance()->ShowScreen(ScreenType::Equip);
  EXPECT_FALSE(Tile("fresh").alert->activeSelf());
}

TEST_F(EquipScreenTest, AnEmptyProfileShowsAnEmptyGridSixPlaceholdersAndTheBareStats) {
  ShowEquip();
  EXPECT_TRUE(Grid().empty());
  for (const auto& slot : Screen().equipSlots) {
    EXPECT_EQ(slot->equipped(), nullptr);
    EXPECT_TRUE(slot->icon->activeSelf());
  }
  EXPECT_EQ(Screen().playerStatAttackText->text(), std::to_string(PlayerProfileStats::GetPlayerDamage()));
  EXPECT_EQ(Screen().playerStatHPText->text(), std::to_string(PlayerProfileStats::GetPlayerHP()));
  EXPECT_EQ(Screen().blueprintItems.size(), 4u);
}

TEST_F(EquipScreenTest, BlueprintCountsCarrySeparators) {
  // The screen lists weapon before armor, unlike the fields here, so the expected texts begin with
  // 5 and then 1,234.
  PlayerProfile::blueprints = {1234, 5, 0, 1234567};  // armor, weapon, tech, drone
  ShowEquip();
  Ids counts;
  for (const auto& button : Screen().blueprintItems) counts.push_back(button->itemAmount->text());
  EXPECT_EQ(counts, (Ids{"x5", "x1,234", "x0", "x1,234,567"}));
}

TEST_F(EquipScreenTest, TheSelectionFollowsItsItemWhenAReloadReordersTheGrid) {
  Own("a", "weapon_pulse_rifle", EquipType::Weapon, 0, 1);
  Own("b", "weapon_pulse_rifle", EquipType::Weapon, 0, 0);
  ShowEquip();
  ASSERT_EQ(Grid(), (Ids{"a", "b"}));
  Open("b");
  // "b" is upgraded past "a": the tiles are handed out again in the new order.
  PlayerProfile::items[1].level = 3;
  // Editing the profile does not touch the tiles by itself; the reload sorts again, and level 3
  // now puts "b" ahead of "a" at level 1.
  Screen().Reload();
  ASSERT_EQ(Grid(), (Ids{"b", "a"}));
  ASSERT_NE(Screen().SelectedEquipItem(), nullptr);
  // The selection is matched by instance id. Had it stayed with the second tile, it would now
  // point at "a".
  EXPECT_EQ(Screen().SelectedEquipItem()->item.instanceId, "b");
  // The details popup stayed open across the reload, and its button must still act on "b".
  Details().OnClickEquipToggle();
  EXPECT_EQ(Equipped(0), "b");
}

TEST_F(EquipScreenTest, AnEquippedIdWithoutItsItemLeavesTheSlotEmpty) {
  Own("mine", "drone_scout", EquipType::Drone);
  // No owned item has this id, so the lookup finds nothing; the slot then looks empty, and the
  // valid id in the next slot still has to be shown.
  PlayerProfile::equippedItems[4] = "gone";
  PlayerProfile::equippedItems[5] = "mine";
  ShowEquip();
  EXPECT_EQ(InSlot(4), "");
  EXPECT_TRUE(Screen().equipSlots[4]->icon->activeSelf());
  EXPECT_EQ(InSlot(5), "mine");
  EXPECT_FALSE(Screen().equipSlots[5]->icon->activeSelf());
}

}  // namespace
