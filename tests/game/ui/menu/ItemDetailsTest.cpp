/*
 * Checks the texts and button states of the item details popup, and what a tap on upgrade does
 * when it can't go through. Some tests hand Setup an item of their own, so level, rarity and
 * blueprints can vary without the profile owning it; others own items and open the popup from a
 * tile. The results combine four sources: the small catalog's stat tables, the upgrade cost
 * tables, the skill levels and the blueprint counts. These must be in place before Setup or
 * ShowEquip runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "game/data/AssetManager.h"
#include "game/ui/popups/UIPopupInsufficientSC.h"
#include "tests/game/ui/menu/EquipTestSupport.h"

namespace {

using gameuitest::EquipTest;

class ItemDetailsTest : public EquipTest {
 protected:
  // The item's description line comes before the stat lines in the same text, so the expected
  // string has to start with it.
  static std::string StatsDesc(const std::string& id) {
    return "<color=yellow>" + AssetManager::Instance()->GetItemAsset(id)->statsDesc + "</color>\n";
  }
};

TEST_F(ItemDetailsTest, StatPreviewLevelAndCostFollowTheItemTheSkillAndTheBlueprints) {
  struct Case {
    const char* what;
    const char* id;
    EquipType type;
    int level;
    // Counts from 0 like the item level: 0 is the first learned level, worth 10 percent here, so
    // the scatter cannon's 100 becomes 110.
    int berserkerLevel;  // -1: not learned
    int blueprints;
    std::string statLines;  // after the description line
    std::string bpPrice;
    std::string levelText;
    bool shown, pressable;
  };
  // Levels count from 0 but show from 1. The pulse rifle at level 2 shows Lv. 3/5 and 100 + 2 * 10
  // = 120, and its next step needs 3 blueprints, entry 2 of the table. The yellow preview appears
  // only when the upgrade is possible; without it the space after the number stays. At the last
  // level the needed count becomes "-" and the button is hidden, however many blueprints there
  // are.
  const Case cases[] = {
      {"upgradable weapon", "weapon_pulse_rifle", EquipType::Weapon, 2, -1, 3,
       "Attack + 120 (<color=yellow>+ 10</color>)", "Weapon Blueprints\n<color=yellow>3/3</color>", "Lv. 3/5", true,
       true},
      {"too few blueprints", "weapon_pulse_rifle", EquipType::Weapon, 2, -1, 2, "Attack + 120 ",
       "Weapon Blueprints\n<color=yellow>2/3</color>", "Lv. 3/5", true, false},
      {"Berserker 10 %", "weapon_scatter_cannon", EquipType::Weapon, 0, 0, 1,
       "Attack + 110 (<color=yellow>+ 5</color>)", "Weapon Blueprints\n<color=yellow>1/1</color>", "Lv. 1/5", true,
       true},
      {"maximum level", "weapon_pulse_rifle", EquipType::Weapon, 4, -1, 50, "Attack + 140 ",
       "Weapon Blueprints\n<color=yellow>50/-</color>", "Lv. 5/5", false, false},
      {"armor: the last resistance above 0", "armor_plate_vest", EquipType::Armor, 0, -1, 0,
       "Max HP + 200 \nCollision resistance +25%", "Armor Blueprints\n<color=yellow>0/1</color>", "Lv. 1/5", true,
       false},
      {"armor without resistances", "armor_bulwark", EquipType::Armor, 1, -1, 0, "Max HP + 160 ",
       "Armor Blueprints\n<color=yellow>0/2</color>", "Lv. 2/5", true, false},
      {"tech", "tech_sky_hunter", EquipType::Tech, 0, -1, 1, "Damage to air units + 10 (<color=yellow>+ 1</color>)",
       "Tech Blueprints\n<color=yellow>1/1</color>", "Lv. 1/5", true, true},
      {"drone", "drone_scout", EquipType::Drone, 1, -1, 0, "Own attack + 22 ",
       "Drone Blueprints\n<color=yellow>0/2</color>", "Lv. 2/5", true, false},
  };
  ShowEquip();
  for (const Case& c : cases) {
    PlayerProfile::skills[static_cast<int>(SkillType::Berserker)] = c.berserkerLevel;
    // The same count for all four kinds, so a case needs only one number whatever its item type.
    PlayerProfile::blueprints = {c.blueprints, c.blueprints, c.blueprints, c.blueprints};
    PlayerProfile::PlayerItem item;
    item.type = c.type;
    item.id = c.id;
    item.instanceId = "x";
    item.rarity = 2;
    item.level = c.level;
    UIPopupEquipItemDetails& popup = Details();
    popup.Setup(item);
    EXPECT_EQ(popup.itemStats->text(), StatsDesc(c.id) + c.statLines) << c.what;
    EXPECT_EQ(popup.upgradeBPPrice->text(), c.bpPrice) << c.what;
    EXPECT_EQ(popup.itemLvl->text(), c.levelText) << c.what;
    EXPECT_EQ(popup.itemRarity->text(), "RARE") << c.what;
    EXPECT_EQ(popup.upgradeButton->gameObject().activeSelf(), c.shown) << c.what;
    EXPECT_EQ(popup.upgradeButton->interactable(), c.pressable) << c.what;
    // At the last level there is no next cost, so the price is compared only while the button
    // shows. Level 2 costs (2 + 1) * 100 = 300.
    if (c.shown) {
      EXPECT_EQ(popup.upgradeSCPrice->text(), "x" + std::to_string((c.level + 1) * 100)) << c.what;
    }
  }
}

TEST_F(ItemDetailsTest, ShowsTheAssetsTextsAndTheEquipStateOfTheTappedTile) {
  Own("on", "weapon_pulse_rifle", EquipType::Weapon, 5);
  Own("off", "armor_plate_vest", EquipType::Armor, 1);
  // Set before the screen opens, as the popup's toggle text depends on whether the tapped item is
  // equipped.
  PlayerProfile::equippedItems[0] = "on";
  ShowEquip();
  UIPopupEquipItemDetails& popup = Open("on");
  EXPECT_TRUE(popup.gameObject().activeSelf());
  EXPECT_EQ(popup.itemName->text(), "PULSE RIFLE");
  EXPECT_EQ(popup.itemDesc->text(), AssetManager::Instance()->GetItemAsset("weapon_pulse_rifle")->description);
  EXPECT_EQ(popup.itemRarity->text(), "LEGENDARY");
  EXPECT_EQ(popup.equipUnequipToggle->text(), "UNEQUIP");
  EXPECT_EQ(popup.itemIcon->sprite(), Tile("on").itemIcon->sprite());
  EXPECT_EQ(popup.rarityPaint[0]->color(), AssetManager::Instance()->colors->rarityColors[5]);
  popup.OnClickClose();
  // Closing the popup also drops the screen's selection, so the next tile opens from a clean
  // state.
  EXPECT_EQ(Screen().SelectedEquipItem(), nullptr);
  EXPECT_EQ(Open("off").equipUnequipToggle->text(), "EQUIP");
}

TEST_F(ItemDetailsTest, CostTablesShorterThanTheLevelMakeTheItemNotUpgradable) {
  // Level 2 has a blueprint cost (entry 2) but no SC cost, as that table ends at entry 1. One
  // missing cost is enough to block the upgrade, although the item is at 3 of 5 levels and 99
  // blueprints are there.
  TitleData::upgradesData = {{100, 200}, {1, 2, 3}};
  PlayerProfile::blueprints.weapon = 99;
  ShowEquip();
  PlayerProfile::PlayerItem item;
  item.type = EquipType::Weapon;
  item.id = "weapon_pulse_rifle";
  item.instanceId = "x";
  item.level = 2;
  engine::LogCapture log;
  Details().Setup(item);
  EXPECT_TRUE(log.Contains("no cost for level 2", engine::LogLevel::Error));
  EXPECT_FALSE(Details().upgradeButton->interactable());
  EXPECT_EQ(Details().itemStats->text(), StatsDesc(item.id) + "Attack + 120 ");
  EXPECT_EQ(Details().upgradeBPPrice->text(), "Weapon Blueprints\n<color=yellow>99/-</color>");
  // A tap that reaches it anyway sends nothing.
  log.Clear();
  // Calls the handler directly, past the disabled button, so the handler itself has to stop.
  Details().OnClickUpgrade();
  EXPECT_FALSE(log.Contains("upgrade failed"));
  EXPECT_FALSE(UIPopupManagerMain::Instance()->IsShowing(PopupType::InsufficientSC));

  // A rarity past the catalog's tables: no level left to reach.
  item.level = 0;
  item.rarity = 9;
  log.Clear();
  Details().Setup(item);
  EXPECT_TRUE(log.Contains("no tables for rarity 9", engine::LogLevel::Error));
  EXPECT_FALSE(Details().upgradeButton->gameObject().activeSelf());
}

TEST_F(ItemDetailsTest, TooLittleSCOpensTheInsufficientSCPopupForTheMissingAmount) {
  Own("gun", "weapon_pulse_rifle", EquipType::Weapon, 0, 2);
  // More than the 3 needed, so SC is the only thing short.
  PlayerProfile::blueprints.weapon = 10;
  PlayerProfile::sc = 120;
  ShowEquip();
  engine::LogCapture log;
  Open("gun").OnClickUpgrade();
  auto* missing = UIPopupManagerMain::Instance()->GetPopup<UIPopupInsufficientSC>(PopupType::InsufficientSC);
  EXPECT_TRUE(missing->gameObject().activeSelf());
  // The step from level 2 costs 300 and the player has 120, which leaves 180.
  EXPECT_EQ(missing->missingAmount, 180);
  EXPECT_TRUE(missing->callback != nullptr);
  EXPECT_TRUE(Details().gameObject().activeSelf());
  EXPECT_FALSE(log.Contains("upgrade failed")) << "nothing is sent";
}

}  // namespace
