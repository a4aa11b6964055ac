/*
 * Checks the figures that PlayerProfileStats works out from static game state, with small numbers
 * that can be followed by hand. An equipped slot holds an instance name, which leads to an owned
 * item; the item's id leads to a catalog record, whose tables give the stat for its rarity and
 * level. Skill levels pick values from lists in TitleData. Tests write this state directly, call a
 * function and compare the result or the logged error. All of it is shared, so the fixture resets
 * it around each test, and loops over cases rebuild what the previous case left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"
#include "game/data/PlayerProfileStats.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "tests/game/data/CatalogTestItems.h"

using catalog_test::Equipment;
using Bonus = Catalog::TechData::AttackTypeBonus;
using Stats = PlayerProfileStats;

namespace {

// Rarity r of these items has stat_base 100 + r and stat_per_level 20 (armor); every item has 5
// levels at every rarity.
const std::string kArmor = R"({"damage_resistance":0.1,"projectile_resistance":0.2,"melee_resistance":0.3,)"
                           R"("explosion_resistance":0.4,"max_level":[5,5,5,5,5,5],)"
                           R"("stat_base":[100,101,102,103,104,105],"stat_per_level":[20,20,20,20,20,20]})";
// The tests count on a base of 40 and 10 more per level, so level 2 gives 60. The two bonuses are
// fractions, read separately from the damage stat.
const std::string kWeapon = R"({"attack_bonus":0.2,"firerate_bonus":0.1,)" + catalog_test::Tables(40, 10, 5) + "}";

// Builds a tech record for one attack type. With 0 per level the stat stays at the given number,
// so expected sums come straight from the arguments.
std::string Tech(const char* attackType, int stat) {
  return std::string(R"({"attack_type_bonus":")") + attackType + "\"," + catalog_test::Tables(stat, 0, 5) + "}";
}

class ProfileStatsTest : public testing::Test {
 protected:
  // The resets come first because, run later, they would wipe the catalog, title data and profile
  // filled in below.
  void SetUp() override {
    engine::Engine::Reset();
    PlayerProfile::ResetForTests();
    TitleData::ResetForTests();
    ProfileSession::Reset();
    Catalog::loaded = false;
    catalog = engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
    std::vector<std::string> productIds;
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
    // half-filled catalog; TearDown still runs.
    ASSERT_TRUE(catalog->SetCatalog(
        {Equipment("armor_a", "armor", kArmor), Equipment("weapon_a", "weapon", kWeapon),
         Equipment("tech_air30", "tech", Tech("air", 30)), Equipment("tech_air20", "tech", Tech("air", 20)),
         Equipment("tech_ground7", "tech", Tech("ground", 7))},
        productIds));
    // The outer index is the SkillType and the inner one the skill level: Vitality at level 1
    // gives 80. Skills not filled in here keep an empty list.
    auto& stats = TitleData::skillsData.stats;
    stats.assign(9, {});
    stats[static_cast<int>(SkillType::Vitality)] = {50, 80};
    stats[static_cast<int>(SkillType::Lethal)] = {25, 40};
    stats[static_cast<int>(SkillType::Athletic)] = {5, 10};
    stats[static_cast<int>(SkillType::Berserker)] = {10, 20};
    // Entry i is the cost of leaving level i. Five levels (0 to 4) allow four upgrades, hence four
    // costs.
    TitleData::upgradesData.bpCost = {5, 10, 20, 40};
    PlayerProfile::loaded = true;
    // Level 0 is already a bought skill, so "not bought" has to be -1; zeros here would give every
    // test the first bonus.
    PlayerProfile::skills.assign(9, -1);
    PlayerProfile::equippedItems.assign(6, std::nullopt);
  }
  void TearDown() override {
    engine::Engine::Reset();
    PlayerProfile::ResetForTests();
    TitleData::ResetForTests();
    ProfileSession::Reset();
    Catalog::loaded = false;
  }

  // Adds an owned item without equipping it. The returned reference points into
  // PlayerProfile::items, so it must not be used after that list is cleared.
  static PlayerProfile::PlayerItem& Own(const std::string& instance, const std::string& id, int rarity, int level,
                                        EquipType type) {
    PlayerProfile::PlayerItem& item = PlayerProfile::items.emplace_back();
    item.instanceId = instance;
    item.id = id;
    item.rarity = rarity;
    item.level = level;
    item.type = type;
    return item;
  }
  // Stores only the instance name and does not check that such an item is owned, which lets tests
  // set up dangling slots. The slot must exist already.
  static void Equip(std::size_t slot, const std::string& instance) { PlayerProfile::equippedItems[slot] = instance; }
  static void Skill(SkillType type, int level) { PlayerProfile::skills[static_cast<int>(type)] = level; }

  Catalog* catalog = nullptr;
};

// Without gear or skills the player has 600 hit points and 150 damage. The item's stat, the
// Berserker share of that stat and the flat skill value are added on top: armor at rarity 0 and
// level 3 with Berserker 10 and Vitality 50 gives 600 + 160 + 16 + 50 = 826. Berserker applies to
// the gear only, not to the base.
TEST_F(ProfileStatsTest, HitPointsAndDamageFromGearAndSkills) {
  struct Gear {
    int rarity, level;
  };
  const struct {
    const char* what;
    bool loaded;
    std::optional<Gear> armor, weapon;
    int vitality, lethal, berserker;  // skill levels, -1 not bought
    int hp, damage;
  } cases[] = {
      {"no profile, whatever the skills", false, Gear{0, 3}, Gear{0, 3}, 1, 1, 1, 600, 150},
      {"empty slots, no skills", true, {}, {}, -1, -1, -1, 600, 150},
      {"empty slots, Vitality 50 and Lethal 25", true, {}, {}, 0, 0, -1, 650, 175},
      // 100 + 20 * 3 = 160, floor(1600 * 0.01) = 16
      {"armor at level 3 with Berserker 10", true, Gear{0, 3}, {}, -1, -1, 0, 776, 150},
      {"the same with Vitality 50", true, Gear{0, 3}, {}, 0, -1, 0, 826, 150},
      // 40 + 10 * 2 = 60, floor(60 * 20 * 0.01) = 12; armor 102 + 0 = 102, floor(2040 * 0.01) = 20
      {"both at rarity 2 with Berserker 20 and Lethal 40", true, Gear{2, 0}, Gear{2, 2}, -1, 1, 1, 722, 262},
      {"gear without Berserker", true, Gear{5, 4}, Gear{0, 0}, -1, -1, -1, 785, 190},
  };
  for (const auto& c : cases) {
    // The first case still sets gear and skills, so its plain 600 and 150 show that the loaded
    // flag alone switches them off.
    PlayerProfile::loaded = c.loaded;
    PlayerProfile::items.clear();
    PlayerProfile::equippedItems.assign(6, std::nullopt);
    if (c.armor) {
      Own("armor#1", "armor_a", c.armor->rarity, c.armor->level, EquipType::Armor);
      Equip(1, "armor#1");
    }
    if (c.weapon) {
      Own("weapon#1", "weapon_a", c.weapon->rarity, c.weapon->level, EquipType::Weapon);
      Equip(0, "weapon#1");
    }
    Skill(SkillType::Vitality, c.vitality);
    Skill(SkillType::Lethal, c.lethal);
    Skill(SkillType::Berserker, c.berserker);
    engine::LogCapture log;
    EXPECT_EQ(Stats::GetPlayerHP(), c.hp) << c.what;
    EXPECT_EQ(Stats::GetPlayerDamage(), c.damage) << c.what;
    // Empty slots and skills that were not bought are normal states, so they must not log errors
    // either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << c.what;
  }
}

// Each case breaks a different step on the way from slot to stat: the slot list, the owned item,
// the catalog id, the item kind, then the table indexes. The result must stay 600 + 50 = 650, so a
// bad armor costs its own share and leaves the skill bonus alone.
TEST_F(ProfileStatsTest, AnUnusableArmorSlotCountsAsEmptyAndIsLogged) {
  Skill(SkillType::Vitality, 0);  // 650 without armor
  const struct {
    const char* what;
    std::vector<Ferrovane::Json::NullableText> slots;
    const char* id;
    int rarity, level;
    const char* logged;
  } cases[] = {
      {"the profile has no slots", {}, "armor_a", 0, 0, "only 0 slots"},
      {"an instance the player does not own", {std::nullopt, "stranger#9"}, "armor_a", 0, 0, "does not own"},
      {"an id the catalog lacks", {std::nullopt, "armor#1"}, "armor_gone", 0, 0, "unknown item id \"armor_gone\""},
      {"a weapon in the armor slot", {std::nullopt, "armor#1"}, "weapon_a", 0, 0, "of another kind"},
      {"a rarity beyond the tables", {std::nullopt, "armor#1"}, "armor_a", 6, 0, "outside the tables"},
      {"a negative rarity", {std::nullopt, "armor#1"}, "armor_a", -1, 0, "outside the tables"},
      {"the level past the last one", {std::nullopt, "armor#1"}, "armor_a", 0, 5, "outside the tables"},
      {"a negative level", {std::nullopt, "armor#1"}, "armor_a", 0, -1, "outside the tables"},
  };
  for (const auto& c : cases) {
    PlayerProfile::items.clear();
    // The item is marked as Armor even when its id is weapon_a, so that mismatch can only be found
    // from the catalog record. The tables have six rarities (0 to 5) and five levels (0 to 4),
    // which makes 6 and 5 the first values out of range.
    Own("armor#1", c.id, c.rarity, c.level, EquipType::Armor);
    PlayerProfile::equippedItems = c.slots;
    engine::LogCapture log;
    EXPECT_EQ(Stats::GetPlayerHP(), 650) << c.what;
    EXPECT_EQ(Stats::GetPlayerEquippedArmor(), Catalog::ArmorData{}) << c.what;
    EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.what;
  }
}

// A null slot and one with empty text both mean nothing is equipped, unlike a name that matches no
// owned item, which is logged.
TEST_F(ProfileStatsTest, UnsetSlotsAreEmptyWithoutComplaint) {
  Skill(SkillType::Vitality, 0);
  for (const auto& slot : {Ferrovane::Json::NullableText{}, Ferrovane::Json::NullableText{""}}) {
    PlayerProfile::equippedItems.assign(6, slot);
    engine::LogCapture log;
    EXPECT_EQ(Stats::GetPlayerHP(), 650);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  }
}

// Covers both ways the values can be absent: first the skill's own list is empty, then the outer
// list has no entry for the skill at all.
TEST_F(ProfileStatsTest, ABoughtSkillWithoutValuesAddsNothingAndIsLogged) {
  TitleData::skillsData.stats[static_cast<int>(SkillType::Vitality)].clear();
  Skill(SkillType::Vitality, 2);
  engine::LogCapture log;
  EXPECT_EQ(Stats::GetPlayerHP(), 600);
  EXPECT_TRUE(log.Contains("no values for Vitality", engine::LogLevel::Error));

  TitleData::skillsData.stats.clear();
  Skill(SkillType::Athletic, 0);
  // One capture spans both halves; the skill name in the message tells the two errors apart.
  EXPECT_EQ(Stats::GetPlayerFirerateBonus(), 0.0f);
  EXPECT_TRUE(log.Contains("no values for Athletic", engine::LogLevel::Error));
}

// The item is owned and properly equipped, so only the missing catalog can explain the plain 600.
// The upgrade check depends on the catalog too and answers false.
TEST_F(ProfileStatsTest, WithoutTheCatalogEquipmentCountsForNothing) {
  Own("armor#1", "armor_a", 0, 3, EquipType::Armor);
  Equip(1, "armor#1");
  Catalog::loaded = false;
  engine::LogCapture log;
  EXPECT_EQ(Stats::GetPlayerHP(), 600);
  EXPECT_TRUE(log.Contains("catalog is not loaded", engine::LogLevel::Error));
  EXPECT_FALSE(Stats::CanUpgrade(PlayerProfile::items[0]));
}

TEST_F(ProfileStatsTest, EquippedArmorGivesItsRecord) {
  EXPECT_EQ(Stats::GetPlayerEquippedArmor(), Catalog::ArmorData{}) << "empty slot";
  Own("armor#1", "armor_a", 1, 2, EquipType::Armor);
  Equip(1, "armor#1");
  const Catalog::ArmorData armor = Stats::GetPlayerEquippedArmor();
  EXPECT_EQ(armor.damage_resistance, 0.1f);
  EXPECT_EQ(armor.projectile_resistance, 0.2f);
  EXPECT_EQ(armor.melee_resistance, 0.3f);
  EXPECT_EQ(armor.explosion_resistance, 0.4f);
  // The record carries the whole table and not a value picked for the item, so the caller indexes
  // it by rarity: entry 1 is 101.
  EXPECT_EQ(armor.stat_base[1], 101);
  PlayerProfile::loaded = false;
  EXPECT_EQ(Stats::GetPlayerEquippedArmor(), Catalog::ArmorData{}) << "no profile";
}

TEST_F(ProfileStatsTest, TechBonusesAddUpByAttackType) {
  // All four attack types are present even when their bonus is zero. Comparing whole maps checks
  // this, and it is what lets the at() calls below succeed without throwing.
  const std::map<Bonus, int> none{{Bonus::air, 0}, {Bonus::ground, 0}, {Bonus::melee, 0}, {Bonus::range, 0}};
  EXPECT_EQ(Stats::GetTechDamageBonus(), none);

  // Two items of the same attack type add up: 30 + 20 = 50.
  Own("t1", "tech_air30", 0, 0, EquipType::Tech);
  Own("t2", "tech_air20", 0, 0, EquipType::Tech);
  Equip(2, "t1");
  Equip(3, "t2");
  EXPECT_EQ(Stats::GetTechDamageBonus(),
            (std::map<Bonus, int>{{Bonus::air, 50}, {Bonus::ground, 0}, {Bonus::melee, 0}, {Bonus::range, 0}}));

  // Berserker is applied to each item before the sum, here 10 percent of each stat.
  Skill(SkillType::Berserker, 0);  // 30 + 3, 20 + 2
  EXPECT_EQ(Stats::GetTechDamageBonus().at(Bonus::air), 55);

  Own("t3", "tech_ground7", 0, 0, EquipType::Tech);
  Equip(4, "t3");  // a drone slot: not a tech slot
  EXPECT_EQ(Stats::GetTechDamageBonus().at(Bonus::ground), 0);
  // Replaces the second air item in slot 3. Air drops to 30 + 3 = 33, and ground is 7 because 10
  // percent of 7 is 0.7, which floors to 0.
  Equip(3, "t3");
  EXPECT_EQ(Stats::GetTechDamageBonus(),
            (std::map<Bonus, int>{{Bonus::air, 33}, {Bonus::ground, 7}, {Bonus::melee, 0}, {Bonus::range, 0}}));

  PlayerProfile::loaded = false;
  EXPECT_EQ(Stats::GetTechDamageBonus(), none);
}

TEST_F(ProfileStatsTest, WeaponAndAthleticBonuses) {
  EXPECT_EQ(Stats::GetPlayerDamageBonus(), 0.0f);
  EXPECT_EQ(Stats::GetPlayerFirerateBonus(), 0.0f);
  Skill(SkillType::Athletic, 1);
  // The expected value is written as the same float product, not as 0.1f, because the comparison
  // is exact and rounding could differ.
  EXPECT_EQ(Stats::GetPlayerFirerateBonus(), 10 * 0.01f) << "empty weapon slot: the skill alone";
  Own("w", "weapon_a", 0, 0, EquipType::Weapon);
  Equip(0, "w");
  EXPECT_EQ(Stats::GetPlayerDamageBonus(), 0.2f);
  // The weapon's own fraction and the skill's percentage are added, not multiplied: about 0.1 +
  // 0.1 = 0.2.
  EXPECT_EQ(Stats::GetPlayerFirerateBonus(), 0.1f + 10 * 0.01f);
  PlayerProfile::loaded = false;
  EXPECT_EQ(Stats::GetPlayerDamageBonus(), 0.0f);
  EXPECT_EQ(Stats::GetPlayerFirerateBonus(), 0.0f);
}

// 150 at 3 percent is 4.5 and gives 4, while -150 gives -5, since floor rounds downwards and not
// towards zero. Precision matters for 160 at 10 percent: 0.01f lies slightly below 0.01, but the
// float product 1600 * 0.01f rounds to exactly 16. Widening that constant to double would keep
// 15.9999996, which floors to 15.
TEST_F(ProfileStatsTest, BerserkerBonusIsFlooredFromSinglePrecision) {
  const struct {
    int stat, berserker, bonus;
  } cases[] = {{160, 10, 16}, {99, 1, 0}, {150, 3, 4}, {-150, 3, -5}, {0, 50, 0}, {1000, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Stats::BerserkerBonus(c.stat, c.berserker), c.bonus) << c.stat << " x " << c.berserker;
  }
}

// Items are grouped by id and rarity together, so a match in just one of them is not enough. The
// last case mixes two groups to show that the three need not be next to each other.
TEST_F(ProfileStatsTest, FusionNeedsThreeOfTheSameIdAndRarity) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, int>> owned;  // id, rarity
    bool canFuse;
  } cases[] = {
      {"three at rarity 2", {{"armor_a", 2}, {"armor_a", 2}, {"armor_a", 2}}, true},
      {"two at rarity 2 and one at 3", {{"armor_a", 2}, {"armor_a", 2}, {"armor_a", 3}}, false},
      {"three of different ids", {{"armor_a", 2}, {"weapon_a", 2}, {"armor_a", 2}}, false},
      {"three among others", {{"weapon_a", 0}, {"armor_a", 1}, {"weapon_a", 0}, {"armor_a", 1}, {"weapon_a", 0}}, true},
  };
  for (const auto& c : cases) {
    PlayerProfile::items.clear();
    int n = 0;
    // The counter gives each copy its own instance name, so that "i0" below names exactly one
    // item. The type is Armor even for weapon_a, which the expected results do not depend on.
    for (const auto& [id, rarity] : c.owned) Own("i" + std::to_string(n++), id, rarity, 0, EquipType::Armor);
    Equip(1, "i0");  // equipped items count as well
    EXPECT_EQ(Stats::CanFuseItems(), c.canFuse) << c.what;
  }
  PlayerProfile::loaded = false;
  EXPECT_FALSE(Stats::CanFuseItems());
}

// Owning an item or holding a silver key unlocks the crates. The item list is cleared before the
// key is added so that each reason is tested alone.
TEST_F(ProfileStatsTest, NewItemsAndCrates) {
  Own("a", "armor_a", 0, 0, EquipType::Armor);
  EXPECT_FALSE(Stats::HasNewItem());
  EXPECT_TRUE(Stats::AreCrateUnlocked()) << "an owned item unlocks the crates";
  PlayerProfile::items[0].isNew = true;
  EXPECT_TRUE(Stats::HasNewItem());
  PlayerProfile::items.clear();
  EXPECT_FALSE(Stats::AreCrateUnlocked());
  PlayerProfile::silverKey = 1;
  EXPECT_TRUE(Stats::AreCrateUnlocked());
  // The key is still there, so the change to false comes from the loaded flag.
  PlayerProfile::loaded = false;
  EXPECT_FALSE(Stats::AreCrateUnlocked());
}

// Any one of four conditions is enough: a golden key, a silver key, or either reset time reached.
// The fourth case puts the silver reset exactly at the current time, so equality already counts as
// passed.
TEST_F(ProfileStatsTest, CrateOpensWithAKeyOrOnceAResetTimeHasPassed) {
  const std::int64_t now = 1'800'000'000'000;
  const struct {
    int golden, silver;
    std::int64_t silverReset, goldenReset;
    bool canOpen;
  } cases[] = {
      {0, 0, now + 1, now + 1, false}, {1, 0, now + 1, now + 1, true}, {0, 1, now + 1, now + 1, true},
      {0, 0, now, now + 1, true},      {0, 0, now + 1, now - 5, true},
  };
  for (const auto& c : cases) {
    // The current time comes from the session's backend timestamp, which keeps the result
    // independent of the machine's clock.
    ProfileSession::set_backendTimestamp(now);
    PlayerProfile::goldenKey = c.golden;
    PlayerProfile::silverKey = c.silver;
    PlayerProfile::rewaredVideoData.silverCrateResetTime = c.silverReset;
    PlayerProfile::rewaredVideoData.goldenCrateResetTime = c.goldenReset;
    EXPECT_EQ(Stats::CanOpenCrate(), c.canOpen)
        << c.golden << c.silver << " " << c.silverReset - now << " " << c.goldenReset - now;
  }
  PlayerProfile::loaded = false;
  EXPECT_FALSE(Stats::CanOpenCrate());
}

// The number of purchases so far picks the requirement, and a skill at level n stands for n + 1
// purchases. Skills {1, -1, -1} mean two purchases, so entry 2 applies and asks for player level
// 2, which the level table reaches at 300 xp. Skills {1, 0, -1} mean three, past the end of the
// list, so no amount of xp helps.
TEST_F(ProfileStatsTest, NextSkillNeedsItsLevelRequirement) {
  TitleData::levelTable = {0, 100, 300};
  TitleData::skillsData.levelRequirement = {0, 1, 2};
  const struct {
    std::int64_t xp;
    std::vector<int> skills;
    bool canBuy;
    const char* why;
  } cases[] = {
      {0, {-1, -1, -1}, true, "the first purchase at level 0"},
      {0, {0, -1, -1}, false, "the second needs level 1"},
      {100, {0, -1, -1}, true, "level 1 reached"},
      {300, {1, -1, -1}, true, "the third at level 2"},
      {5000, {1, 0, -1}, false, "every level bought: no requirement left"},
      {5000, {}, true, "no skills yet"},
  };
  for (const auto& c : cases) {
    PlayerProfile::xp = c.xp;
    // Replaces the fixture's nine entries; the last case leaves the list empty, which counts as
    // zero purchases.
    PlayerProfile::skills = c.skills;
    EXPECT_EQ(Stats::CanBuySkill(), c.canBuy) << c.why;
  }
  PlayerProfile::loaded = false;
  EXPECT_FALSE(Stats::CanBuySkill());
}

// The cost is looked up by the item's current level and holding exactly that amount is enough: 5
// blueprints pass at level 0 and 4 do not. At level 4 no upgrade is left, so the count no longer
// matters.
TEST_F(ProfileStatsTest, ItemUpgradeNeedsALevelLeftAndTheBlueprints) {
  const struct {
    int level;
    std::int64_t blueprints;
    bool canUpgrade;
    const char* why;
  } cases[] = {
      {0, 5, true, "the first level's cost"},
      {0, 4, false, "one blueprint short"},
      {3, 40, true, "the last upgrade"},
      {4, 1'000'000, false, "at max_level - 1, whatever the blueprints"},
  };
  for (const auto& c : cases) {
    PlayerProfile::items.clear();
    // Each kind of equipment has its own blueprint count; an armor item draws on this one.
    PlayerProfile::blueprints.armor = c.blueprints;
    const auto& item = Own("a", "armor_a", 0, c.level, EquipType::Armor);
    EXPECT_EQ(Stats::CanUpgrade(item), c.canUpgrade) << c.why;
  }
  PlayerProfile::PlayerItem none;
  EXPECT_FALSE(Stats::CanUpgrade(none)) << "no id";
}

TEST_F(ProfileStatsTest, ItemUpgradeOutsideTheTablesIsFalseAndLogged) {
  PlayerProfile::blueprints.armor = 1'000'000;
  // Level 2 is valid in the catalog but has no entry in this list, which separates a missing cost
  // from a rarity or level outside the catalog's tables.
  TitleData::upgradesData.bpCost = {5, 10};  // too short for levels 2 and 3
  const struct {
    int rarity, level;
    const char* logged;
  } cases[] = {
      {0, 2, "no blueprint cost"}, {7, 0, "outside the catalog's tables"}, {0, -1, "outside the catalog's tables"}};
  for (const auto& c : cases) {
    PlayerProfile::items.clear();
    const auto& item = Own("a", "armor_a", c.rarity, c.level, EquipType::Armor);
    engine::LogCapture log;
    EXPECT_FALSE(Stats::CanUpgrade(item)) << c.logged;
    EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.logged;
  }
}

// The overload without an argument goes through the equipped slots. 100 blueprints cover the
// weapon's first cost of 5, so the first false can only come from the empty slot.
TEST_F(ProfileStatsTest, UpgradeAlertLooksOnlyAtEquippedItems) {
  PlayerProfile::blueprints.weapon = 100;
  Own("w", "weapon_a", 0, 0, EquipType::Weapon);
  EXPECT_FALSE(Stats::CanUpgrade()) << "owned but not equipped";
  Equip(0, "w");
  EXPECT_TRUE(Stats::CanUpgrade());
  // The weapon stays in the owned list while the slot names something else, so the slot's name
  // must be what is looked up.
  Equip(0, "sold#1");
  engine::LogCapture log;
  EXPECT_FALSE(Stats::CanUpgrade()) << "the slot names an item no longer owned";
  EXPECT_TRUE(log.Contains("does not own", engine::LogLevel::Error));
  PlayerProfile::loaded = false;
  // Puts the upgradable weapon back, so the final false depends on the loaded flag and not on the
  // dangling name.
  Equip(0, "w");
  EXPECT_FALSE(Stats::CanUpgrade());
}

}  // namespace
