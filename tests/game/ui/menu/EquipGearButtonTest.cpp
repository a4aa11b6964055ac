/*
 * One tile is assembled by hand with only the parts these tests read, and Setup is then run on it
 * with a weapon of rarity 2. The starting state is chosen to be the opposite of what Setup should
 * leave behind, so a step that Setup skipped would show up as a failed check.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/AssetManager.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/UIEquipGearButton.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

// The item tile on its own: what Setup shows for an item on the equipment screen and elsewhere.
class EquipGearButtonTest : public gameuitest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine::Canvas* canvas = UIKit::Canvas("Canvas");
    engine::RectTransform* root = engine::RectTransform::Create("Tile", &canvas->transform());
    // The tile is off while its fields are wired, and it stays off until Setup switches it on,
    // which the first test checks.
    root->gameObject().SetActive(false);
    tile = root->gameObject().AddComponent<UIEquipGearButton>();
    tile->itemLvlText = UIKit::Label("Level", *root, "");
    // Black at a quarter alpha: a tint changes the colour channels, while the 0.25 must survive
    // it.
    engine::Image* paint = UIKit::Image("Paint", *root, {}, {0.f, 0.f, 0.f, 0.25f});
    tile->rarityPaint.emplace_back(paint);
    for (auto* overlay : {&tile->locked, &tile->selected, &tile->alert, &tile->upgrade}) {
      engine::Image* mark = UIKit::Image("Mark", *root);
      *overlay = &mark->gameObject();
    }
    // These two start switched on so that the tests can see Setup turn them off.
    tile->locked->SetActive(true);
    tile->selected->SetActive(true);
    item.type = EquipType::Weapon;
    item.rarity = 2;
    item.level = 4;
    item.id = "weapon_test_rifle";
    item.instanceId = "i1";
    item.isNew = true;
  }

  UIEquipGearButton* tile = nullptr;
  PlayerProfile::PlayerItem item;
};

TEST_F(EquipGearButtonTest, ShowsTheOneBasedLevelTheRarityTintAndTheNewBadgeOnlyOnTheEquipmentScreen) {
  // The same tile is set up twice, so the second pass also shows that a reused tile picks up the
  // badge.
  for (bool fromEquip : {false, true}) {
    tile->Setup(item, fromEquip);
    EXPECT_TRUE(tile->gameObject().activeSelf());
    EXPECT_EQ(tile->itemType, EquipType::Weapon);
    // Levels are stored from zero, so the stored 4 is shown as 5.
    EXPECT_EQ(tile->itemLvlText->text(), "Lv.5");
    const engine::Color tint = AssetManager::Instance()->colors->rarityColors.at(2);
    const engine::Color painted = tile->rarityPaint[0]->color();
    EXPECT_EQ(painted.r, tint.r);
    EXPECT_EQ(painted.g, tint.g);
    EXPECT_EQ(painted.b, tint.b);
    EXPECT_EQ(painted.a, 0.25f);  // its own alpha
    EXPECT_FALSE(tile->locked->activeSelf());
    EXPECT_FALSE(tile->selected->activeSelf());
    EXPECT_EQ(tile->alert->activeSelf(), fromEquip);
    EXPECT_FALSE(tile->upgrade->activeSelf());  // not equipped
  }
}

TEST_F(EquipGearButtonTest, ARarityOutsideTheTablesLeavesTheTintAndIconAlone) {
  item.rarity = 99;
  tile->Setup(item, false);
  // Still the black given in SetUp: an index past the colour table is skipped, while the rest of
  // the tile, such as the level, is filled in.
  EXPECT_EQ(tile->rarityPaint[0]->color().r, 0.f);
  EXPECT_EQ(tile->itemLvlText->text(), "Lv.5");
}

}  // namespace
