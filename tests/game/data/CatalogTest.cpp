/*
 * Checks the way of the catalog from the backend's reply to the records the game looks up.
 * CatalogItem reads the reply into plain items and keeps their custom data as text. SetCatalog
 * then sorts these into SC packs, HC packs and equipment records, whose constructors parse the
 * custom data, and fills a list of product ids. Input that does not fit surfaces as a WireError
 * from the readers and constructors, but as false and a logged error from SetCatalog. The last
 * tests run the served catalog and upgrade table through the same path, so they guard the content
 * as well as the code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/Catalog.h"
#include "game/data/CatalogItem.h"
#include "game/data/Enums.h"
#include "game/data/TitleData.h"
#include "game/foundation/EnumText.h"
#include "game/online/json/WireError.h"
#include "tests/game/data/CatalogTestItems.h"

using catalog_test::Equipment;
using catalog_test::HcPack;
using catalog_test::ScPack;
using catalog_test::Tables;
using Ferrovane::Json::WireError;
using Bonus = Catalog::TechData::AttackTypeBonus;

namespace {

// Gives each test a new Catalog component. The loaded flag is static and outlives the component's
// test, so it is cleared on both sides.
class CatalogTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Catalog::loaded = false;
    catalog = engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
  }
  void TearDown() override {
    engine::Engine::Reset();
    Catalog::loaded = false;
  }

  // Every call passes the same productIds, so a test can see what a second SetCatalog does with
  // the ids left by the first.
  bool Set(const std::vector<CatalogItem>& items) { return catalog->SetCatalog(items, productIds); }

  Catalog* catalog = nullptr;
  std::vector<std::string> productIds;
};

// The numbers are compared exactly: a parsed 0.1 must end up as the same float as the literal
// 0.1f. The type comes from the record's class and the name from the first argument, neither from
// the custom data.
TEST(CatalogRecordTest, EachKindCopiesItsCustomDataAndName) {
  const Catalog::WeaponData weapon(
      "Rifle",
      R"({"attack_bonus":0.25,"firerate_bonus":0.5,"max_level":[3,4],"stat_base":[10,20],"stat_per_level":[1,2]})");
  EXPECT_EQ(weapon.type, EquipType::Weapon);
  EXPECT_EQ(weapon.name, "Rifle");
  EXPECT_EQ(weapon.attack_bonus, 0.25f);
  EXPECT_EQ(weapon.firerate_bonus, 0.5f);
  EXPECT_EQ(weapon.max_level, (std::vector<int>{3, 4}));
  EXPECT_EQ(weapon.stat_base, (std::vector<int>{10, 20}));
  EXPECT_EQ(weapon.stat_per_level, (std::vector<int>{1, 2}));

  const Catalog::ArmorData armor("Vest", R"({"damage_resistance":0.1,"projectile_resistance":0.2,)"
                                         R"("melee_resistance":0.3,"explosion_resistance":0.4,"stat_base":[100]})");
  EXPECT_EQ(armor.type, EquipType::Armor);
  EXPECT_EQ(armor.damage_resistance, 0.1f);
  EXPECT_EQ(armor.projectile_resistance, 0.2f);
  EXPECT_EQ(armor.melee_resistance, 0.3f);
  EXPECT_EQ(armor.explosion_resistance, 0.4f);
  EXPECT_EQ(armor.stat_base, (std::vector<int>{100}));
  EXPECT_TRUE(armor.max_level.empty()) << "a field the custom data leaves out is empty";

  const Catalog::DroneData drone("Buzz", "{}");
  EXPECT_EQ(drone.type, EquipType::Drone);
  EXPECT_EQ(drone.name, "Buzz");
  EXPECT_TRUE(drone.stat_base.empty());
}

// The match is case-sensitive, so "air" is taken and "Air" is not. A name without a match throws
// instead of falling back to some default bonus.
TEST(CatalogRecordTest, TechTakesTheAttackTypeOfThatExactName) {
  const struct {
    const char* text;
    std::optional<Bonus> bonus;
  } cases[] = {
      {"melee", Bonus::melee}, {"range", Bonus::range}, {"air", Bonus::air},      {"ground", Bonus::ground},
      {"Air", std::nullopt},   {"", std::nullopt},      {"flying", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string custom = std::string(R"({"attack_type_bonus":")") + c.text + R"(","stat_base":[5]})";
    if (c.bonus) {
      const Catalog::TechData tech("Scope", custom);
      EXPECT_EQ(tech.attackTypeBonus, *c.bonus) << c.text;
      EXPECT_EQ(tech.type, EquipType::Tech);
    } else {
      EXPECT_THROW(Catalog::TechData("Scope", custom), WireError) << c.text;
    }
  }
}

// The constructors convert nothing: text for a number, an object for a list and a fraction for a
// whole number each throw, just as text that is no JSON at all does.
TEST(CatalogRecordTest, CustomDataThatDoesNotFitThrows) {
  EXPECT_THROW(Catalog::WeaponData("w", "not json"), WireError);
  EXPECT_THROW(Catalog::WeaponData("w", R"({"attack_bonus":"much"})"), WireError);
  EXPECT_THROW(Catalog::ArmorData("a", R"({"stat_base":{"0":1}})"), WireError);
  EXPECT_THROW(Catalog::DroneData("d", R"({"max_level":[1.5]})"), WireError);
}

// The stat is base + perLevel * level in the column of the rarity: 100 + 20 * 3 = 160 and 200 + 30
// * 4 = 320. Rarity 0 has a maximum of 4, so its levels run from 0 to 3 and level 4 already gives
// no stat.
TEST(CatalogRecordTest, StatNeedsTheRarityInEveryTableAndALevelBelowTheMaximum) {
  const Catalog::DroneData drone("d", R"({"max_level":[4,5,6],"stat_base":[100,200],"stat_per_level":[20,30,40]})");
  const struct {
    int rarity, level;
    std::optional<int> stat;
  } cases[] = {
      {0, 0, 100},           {0, 3, 160},           {1, 4, 320},
      {0, 4, std::nullopt},  {0, -1, std::nullopt}, {2, 0, std::nullopt},  // stat_base has no rarity 2
      {-1, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drone.GetStat(c.rarity, c.level), c.stat) << "rarity " << c.rarity << " level " << c.level;
  }
}

// The input mixes the kinds and puts the large packs first, so neither list comes out right
// without sorting. A pack is written as price, amount and product id.
TEST_F(CatalogTest, PacksAreSortedByAmountAndProductIdsKeepCatalogOrder) {
  ASSERT_TRUE(Set({HcPack("hc_big", 1000, 999), ScPack("sc_b", 60, 50), HcPack("hc_small", 100, 99),
                   ScPack("sc_a", 10, 10), HcPack("hc_mid", 500, 499)}));
  EXPECT_TRUE(Catalog::loaded);
  EXPECT_EQ(catalog->hcPacks,
            (std::vector<Catalog::CurrencyPack>{{99, 100, "hc_small"}, {499, 500, "hc_mid"}, {999, 1000, "hc_big"}}));
  EXPECT_EQ(catalog->scPacks, (std::vector<Catalog::CurrencyPack>{{10, 10, "sc_a"}, {50, 60, "sc_b"}}));
  // Only the HC packs, which are priced in RM, give product ids; the SC packs add none.
  EXPECT_EQ(productIds, (std::vector<std::string>{"hc_big", "hc_small", "hc_mid"}));
}

// The later w1 takes over the name and the tables but keeps the first place in itemIds. The banner
// shows that the class is looked at before the custom data: its text is not JSON, yet the catalog
// is accepted.
TEST_F(CatalogTest, EquipmentIsKeptByIdInCatalogOrderAndALaterDuplicateReplacesInPlace) {
  ASSERT_TRUE(Set({
      Equipment("w1", "weapon", "{" + Tables(10, 1, 5) + "}", "First"),
      Equipment("banner", "cosmetic", "not even json"),
      Equipment("a1", "armor", "{" + Tables(50, 5, 5) + "}"),
      Equipment("w1", "weapon", "{" + Tables(30, 3, 5) + "}", "Second"),
      Equipment("drone_1", "drone", "{}"),
      Equipment("t1", "tech", R"({"attack_type_bonus":"air"})"),
  }));
  EXPECT_EQ(catalog->itemIds(), (std::vector<std::string>{"w1", "a1", "drone_1", "t1"}));
  const Catalog::WeaponData* weapon = catalog->GetItem<Catalog::WeaponData>("w1");
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->name, "Second");
  EXPECT_EQ(weapon->stat_base[0], 30);
  ASSERT_NE(catalog->GetItem("a1"), nullptr);
  EXPECT_EQ(catalog->GetItem("a1")->type, EquipType::Armor);
  EXPECT_EQ(catalog->GetItem("t1")->type, EquipType::Tech);
  EXPECT_EQ(catalog->GetItem("drone_1")->type, EquipType::Drone);

  // The capture starts only now, after the lookups that succeed. A typed lookup of the wrong kind
  // returns null with an error rather than a record cast to the wrong class.
  engine::LogCapture log;
  EXPECT_EQ(catalog->GetItem("banner"), nullptr) << "other classes are skipped";
  EXPECT_EQ(catalog->GetItem<Catalog::ArmorData>("w1"), nullptr);
  EXPECT_TRUE(log.Contains("\"w1\" is of another kind", engine::LogLevel::Error));
  EXPECT_EQ(catalog->GetItem<Catalog::TechData>("missing"), nullptr);
  EXPECT_TRUE(log.Contains("unknown item id \"missing\"", engine::LogLevel::Error));
}

// The pack cases swap one currency code each: an SC pack must bundle SC and be priced in HC, an HC
// pack must be priced in RM. The last case has valid JSON syntax, but 1e400 exceeds the largest
// double, about 1.8e308.
TEST_F(CatalogTest, AnItemThatDoesNotParseFailsTheWholeCatalog) {
  const struct {
    const char* what;
    CatalogItem bad;
    const char* logged;
  } cases[] = {
      {"SC pack without an HC price", catalog_test::Pack("sc_x", "scpack", "SC", 10, "RM", 5), "sc_x"},
      {"SC pack without an SC amount", catalog_test::Pack("sc_y", "scpack", "HC", 10, "HC", 5), "sc_y"},
      {"HC pack without a real-money price", catalog_test::Pack("hc_x", "hcpack", "HC", 80, "HC", 5), "hc_x"},
      {"weapon with broken custom data", Equipment("w_bad", "weapon", "{\"stat_base\":"), "w_bad"},
      {"tech with an unknown attack type", Equipment("t_bad", "tech", R"({"attack_type_bonus":"sea"})"), "t_bad"},
      {"armor with a number beyond a double", Equipment("a_big", "armor", R"({"damage_resistance":1e400})"),
       "a_big"},
  };
  for (const auto& c : cases) {
    // A good catalog goes in first, so that the failed call has packs, items, product ids and a
    // loaded flag to clear.
    ASSERT_TRUE(Set({ScPack("sc_ok", 10, 10), HcPack("hc_ok", 80, 99), Equipment("w_ok", "weapon", "{}")}));
    engine::LogCapture log;
    // The bad item stands last, after three valid ones, so nothing read before the failure may
    // remain either.
    EXPECT_FALSE(Set({ScPack("sc_ok", 10, 10), HcPack("hc_ok", 80, 99), Equipment("w_ok", "weapon", "{}"), c.bad}))
        << c.what;
    EXPECT_FALSE(Catalog::loaded) << c.what;
    EXPECT_TRUE(catalog->scPacks.empty() && catalog->hcPacks.empty() && catalog->itemIds().empty()) << c.what;
    EXPECT_TRUE(productIds.empty()) << c.what;
    // The error has to name the item id, which is how the faulty entry is found in a long catalog.
    EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.what;
  }
}

TEST_F(CatalogTest, TheServiceNamesItsVersionAndForgetsLoadedWhenDestroyed) {
  EXPECT_EQ(Catalog::catalogVersion, "All_1");
  EXPECT_EQ(Catalog::Instance(), catalog);
  ASSERT_TRUE(Set({ScPack("sc", 10, 10)}));
  // After this call the fixture's catalog pointer dangles, so only static members may be used from
  // here on.
  engine::DestroyImmediate(&catalog->gameObject());
  EXPECT_FALSE(Catalog::loaded);
  EXPECT_EQ(Catalog::Instance(), nullptr);
}

// CustomData arrives as a string with JSON inside and stays unparsed at this stage. An unknown
// field is ignored, and a null Bundle reads like an absent one.
TEST(CatalogItemTest, ReadsTheBackendsCatalogReply) {
  const auto items = CatalogItem::ListFromText(R"({"CatalogVersion":"All_1","Catalog":[
      {"ItemId":"sc1","ItemClass":"scpack","DisplayName":"Few","Bundle":{"BundledVirtualCurrencies":{"SC":10}},
       "VirtualCurrencyPrices":{"HC":5},"Unknown":true},
      {"ItemId":"w1","ItemClass":"weapon","DisplayName":"Gun","CustomData":"{\"attack_bonus\":0.5}","Bundle":null}]})");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].itemId, "sc1");
  EXPECT_EQ(items[0].itemClass, "scpack");
  EXPECT_EQ(items[0].displayName, "Few");
  EXPECT_EQ(items[0].bundledCurrencies, (std::map<std::string, int>{{"SC", 10}}));
  EXPECT_EQ(items[0].prices, (std::map<std::string, int>{{"HC", 5}}));
  EXPECT_EQ(items[1].customData, R"({"attack_bonus":0.5})");
  EXPECT_TRUE(items[1].bundledCurrencies.empty());
}

// The path leads to the exact value, with list positions counted from 0: the empty first item is
// accepted and the error lies in Catalog[1]. For the number beyond a double the path stops at
// "Catalog".
TEST(CatalogItemTest, WrongKindsOfValueAreRejectedWithTheirPlace) {
  const struct {
    const char* reply;
    const char* path;
  } cases[] = {
      {R"({"Catalog":{"ItemId":"x"}})", "Catalog"},
      {R"({"Catalog":[{"ItemId":7}]})", "Catalog[0].CatalogItem.ItemId"},
      {R"({"Catalog":[{},{"VirtualCurrencyPrices":{"HC":"ten"}}]})", "Catalog[1].CatalogItem.VirtualCurrencyPrices.HC"},
      {R"({"Catalog":[{"Bundle":{"BundledVirtualCurrencies":[10]}}]})",
       "Catalog[0].CatalogItem.Bundle.BundledVirtualCurrencies"},
      {R"({"Catalog":[{"CustomData":{"attack_bonus":1}}]})", "Catalog[0].CatalogItem.CustomData"},
      {R"({"Catalog":[{"VirtualCurrencyPrices":{"HC":1e400}}]})", "Catalog"},
  };
  for (const auto& c : cases) {
    try {
      CatalogItem::ListFromText(c.reply);
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining replies are still tried.
      ADD_FAILURE() << c.reply << " was accepted";
    } catch (const WireError& error) {
      EXPECT_EQ(error.path(), c.path) << c.reply;
    }
  }
  EXPECT_THROW(CatalogItem::ListFromText("{\"Catalog\": ["), WireError);
}

// The catalog the local backend serves.
class CatalogFixtureTest : public CatalogTest {
 protected:
  // The file name follows the version the code asks for. If the file cannot be opened the text
  // stays empty and the parse throws, so a missing catalog fails the test instead of passing
  // unnoticed.
  static nlohmann::json ReadFixture() {
    std::ifstream file(std::string(VANTORRA_CONTENT_DIR) + "/backend/catalog_" + Catalog::CurrentVersion() + ".json");
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str());
  }
};

TEST_F(CatalogFixtureTest, ParsesWithFourItemsOfEachKindAndTablesForEveryRarity) {
  const nlohmann::json reply = ReadFixture();
  EXPECT_EQ(reply.at("CatalogVersion"), "All_1");
  ASSERT_TRUE(Set(CatalogItem::ListFromJson(reply)));
  EXPECT_EQ(catalog->scPacks.size(), 3u);
  // Each HC pack must have added exactly one product id.
  EXPECT_EQ(productIds.size(), catalog->hcPacks.size());
  EXPECT_GE(catalog->hcPacks.size(), 3u);

  std::map<EquipType, int> kinds;
  for (const std::string& id : catalog->itemIds()) {
    const Catalog::ItemData* item = catalog->GetItem(id);
    ASSERT_NE(item, nullptr);
    ++kinds[item->type];
    // Random item drops tell drones apart by the id alone, so the text of every served id has to
    // agree with the item's kind in both directions.
    EXPECT_EQ(id.find("drone") != std::string::npos, item->type == EquipType::Drone)
        << id << ": item drops draw every id without \"drone\"";
    EXPECT_FALSE(item->name.empty()) << id;
    for (int rarity = 0; rarity < 6; ++rarity) {
      // This has to stop the test, because the checks below index the tables by rarity.
      ASSERT_TRUE(item->HasRarity(rarity)) << id << " rarity " << rarity;
      EXPECT_GE(item->max_level[rarity], 2) << id;
      if (rarity > 0) {
        // The maximum level may stay the same from one rarity to the next, but the base stat must
        // grow.
        EXPECT_GE(item->max_level[rarity], item->max_level[rarity - 1]) << id;
        EXPECT_GT(item->stat_base[rarity], item->stat_base[rarity - 1]) << id;
      }
    }
  }
  // Indexing the map adds a missing kind with 0, so a kind absent from the catalog fails here with
  // its name.
  for (EquipType kind : {EquipType::Weapon, EquipType::Armor, EquipType::Tech, EquipType::Drone}) {
    EXPECT_GE(kinds[kind], 4) << EnumText::Name(kind);
  }
}

// Every level an item can be upgraded from needs its costs in the served upgrade table.
TEST_F(CatalogFixtureTest, TheServedUpgradeTableCoversEveryUpgradableLevel) {
  std::ifstream file(std::string(VANTORRA_CONTENT_DIR) + "/backend/titledata/upgradeData_1.json");
  if (!file) GTEST_SKIP() << "the title data has no upgrade table yet";
  std::stringstream text;
  text << file.rdbuf();
  const auto upgrades = Ferrovane::Json::Parse<TitleData::UpgradeData>(text.str());
  ASSERT_TRUE(Set(CatalogItem::ListFromJson(ReadFixture())));
  for (const std::string& id : catalog->itemIds()) {
    for (int maxLevel : catalog->GetItem(id)->max_level) {
      // An item with a maximum of 5 has levels 0 to 4 and so four upgrades, hence maxLevel - 1
      // costs. The maximum must be at least 1, or the cast would turn a negative number into a
      // huge one.
      EXPECT_GE(upgrades.bpCost.size(), static_cast<std::size_t>(maxLevel - 1)) << id;
      EXPECT_GE(upgrades.scCost.size(), static_cast<std::size_t>(maxLevel - 1)) << id;
    }
  }
}

}  // namespace
