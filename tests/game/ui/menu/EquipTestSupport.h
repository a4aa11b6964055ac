#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/ui/menu/UIScreenEquip.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/popups/UIPopupEquipItemDetails.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "tests/game/data/CatalogTestItems.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace gameuitest {

// What the equipment screen and its details popup show, found by what the test knows.
struct EquipProbe {
  static UIScreenEquip& Screen() { return *UIScreenEquip::Instance(); }
  static UIPopupEquipItemDetails& Details() {
    return *UIPopupManagerMain::Instance()->GetPopup<UIPopupEquipItemDetails>(PopupType::EquipItemDetails);
  }
  // The shown tile of an item, in the grid or in a slot.
  static UIEquipGearButton& Tile(const std::string& instance) {
    for (const auto& tile : Screen().gearItems)
      if (tile->gameObject().activeSelf() && tile->item.instanceId == instance) return *tile;
    throw std::runtime_error("no tile shows " + instance);
  }
  // The instance ids the grid shows, in order.
  static std::vector<std::string> Grid() {
    std::vector<std::string> ids;
    engine::Transform& grid = *Screen().gearTransform;
    for (int i = 0; i < grid.childCount(); ++i) {
      engine::Transform* child = grid.GetChild(i);
      auto* tile = child->GetComponent<UIEquipGearButton>();
      if (tile && child->gameObject().activeSelf()) ids.push_back(tile->item.instanceId);
    }
    return ids;
  }
  static std::string InSlot(std::size_t slot) {
    UIEquipGearButton* held = Screen().equipSlots.at(slot)->equipped();
    return held ? held->item.instanceId : std::string();
  }
  static std::string Equipped(std::size_t slot) {
    const auto& entry = PlayerProfile::equippedItems.at(slot);
    return entry ? *entry : std::string();
  }
  // Taps the item's tile: selects it and opens its details.
  static UIPopupEquipItemDetails& Open(const std::string& instance) {
    Tile(instance).OnClickItem();
    return Details();
  }

};

// The menu with a small catalog of its own under the shipped item ids (so the item assets give
// names and texts): every item has 5 levels at every rarity; the pulse rifle's stat is 100 + 10 per
// level, the scatter cannon's 100 + 5 per level. Upgrades cost 100, 200, 300, 400 SC and 1 to 4
// blueprints. Six empty slots, no items.
class EquipTest : public MenuTest, public EquipProbe {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    UIScreenEquip::sortMode = UIScreenEquip::SortMode::rarity;
    Catalog::loaded = false;
    catalog = engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
    using catalog_test::Equipment;
    using catalog_test::Tables;
    std::vector<std::string> productIds;
    ASSERT_TRUE(catalog->SetCatalog(
        {Equipment("weapon_pulse_rifle", "weapon", "{" + Tables(100, 10, 5) + "}"),
         Equipment("weapon_scatter_cannon", "weapon", "{" + Tables(100, 5, 5) + "}"),
         Equipment("armor_plate_vest", "armor",
                   R"({"damage_resistance":0.1,"melee_resistance":0.25,)" + Tables(200, 20, 5) + "}"),
         Equipment("armor_bulwark", "armor", "{" + Tables(150, 10, 5) + "}"),
         Equipment("tech_sky_hunter", "tech", R"({"attack_type_bonus":"air",)" + Tables(10, 1, 5) + "}"),
         Equipment("tech_close_guard", "tech", R"({"attack_type_bonus":"melee",)" + Tables(10, 1, 5) + "}"),
         Equipment("drone_scout", "drone", "{" + Tables(20, 2, 5) + "}")},
        productIds));
    TitleData::upgradesData = {{100, 200, 300, 400}, {1, 2, 3, 4}};
    TitleData::skillsData.stats.assign(9, {});
    TitleData::skillsData.stats[static_cast<int>(SkillType::Berserker)] = {10, 20};
    PlayerProfile::skills.assign(9, -1);
    PlayerProfile::items.clear();
    PlayerProfile::equippedItems.assign(6, std::nullopt);
  }
  void TearDown() override {
    UIScreenEquip::sortMode = UIScreenEquip::SortMode::rarity;
    Catalog::loaded = false;
    TitleData::ResetForTests();
    MenuTest::TearDown();
  }

  static PlayerProfile::PlayerItem& Own(const std::string& instance, const std::string& id, EquipType type,
                                        int rarity = 0, int level = 0) {
    PlayerProfile::PlayerItem& item = PlayerProfile::items.emplace_back();
    item.instanceId = instance;
    item.id = id;
    item.type = type;
    item.rarity = rarity;
    item.level = level;
    return item;
  }

  // The menu on the equipment screen.
  void ShowEquip() {
    LoadMenu();
    UIScreenManager::Instance()->ShowScreen(ScreenType::Equip);
    ui.Step(1);
  }
  Catalog* catalog = nullptr;
};

}  // namespace gameuitest
