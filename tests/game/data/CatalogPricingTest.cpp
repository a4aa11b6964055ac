/*
 * Checks how Catalog turns an SC amount into an HC price and how the Benefits skill sizes the SC
 * packs behind that price. The first three tests call the static ConvertSCtoHC with hand-written
 * packs of price, amount and product id, so they need no Catalog component. The
 * CatalogPlayerPacksTest cases build one, fill it through SetCatalog and read it back through
 * GetUserSCPack, the one-argument ConvertSCtoHC and GetRandomItemId. Catalog, title data and
 * profile hold static state, so the fixture resets all three before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "tests/game/data/CatalogTestItems.h"

using catalog_test::Equipment;
using catalog_test::ScPack;
using Pack = Catalog::CurrencyPack;

namespace {

// The packs as the player sees them in the documented price cases.
const std::vector<Pack> kPacks = {{10, 600, "s"}, {50, 3600, "m"}, {100, 9000, "l"}};

// The cases follow one rule: take the first pack at least as large as the amount, and the line
// through it and the next larger pack. For 2000 that is 50 + (2000 - 3600) * 50 / 5400 = 35.2,
// hence 35, although 2000 lies between the first two packs. When no larger pack follows, the last
// pack's rate applies and the fraction is dropped, so 5000 gives 55 and not 56.
TEST(CatalogPriceTest, ConvertsAlongThePackLinesAndInProportionBeyondTheLast) {
  const struct {
    int amount;
    int hc;
    const char* why;
  } cases[] = {
      {600, 10, "exact at the first pack"},
      {3600, 50, "exact at the second pack"},
      {300, 6, "line through the first two packs"},
      {2000, 35, "line through the second and third packs"},
      {5000, 55, "5000 * 100 / 9000, truncated"},
      {9000, 100, "the last pack in proportion"},
      {1, 2, "the first line continued below the first pack"},
      {0, 2, "nothing still costs the line's value"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Catalog::ConvertSCtoHC(kPacks, c.amount), c.hc) << c.amount << " SC: " << c.why;
  }
}

TEST(CatalogPriceTest, RoundsHalvesToEvenAndNeverAsksLessThanOne) {
  // 300 lies half-way: -300 * 1 / 600 + 9 = 8.5, and 8 is even.
  EXPECT_EQ(Catalog::ConvertSCtoHC({{9, 600, "a"}, {10, 1200, "b"}}, 300), 8);
  // 900 gives 9.5, rounded up to the even 10.
  EXPECT_EQ(Catalog::ConvertSCtoHC({{10, 1200, "a"}, {11, 1800, "b"}}, 900), 10);
  // 0.5 rounds to 0, then the floor of 1 applies; so does it beyond the last pack.
  EXPECT_EQ(Catalog::ConvertSCtoHC({{1, 100, "a"}, {2, 200, "b"}}, 50), 1);
  // 150 * 1 / 100 is 1.5 and truncates to 1, where the half-to-even rounding of the lines would
  // give 2.
  EXPECT_EQ(Catalog::ConvertSCtoHC({{1, 100, "a"}}, 150), 1);
}

// The slope of a line divides by the difference of two pack amounts, so both must differ. For 300
// the second 600 pack is passed over and the line runs on to 3600: 10 - 300 * 40 / 3000 = 6.
TEST(CatalogPriceTest, EqualOrEmptyPackAmountsNeverDivideByZero) {
  const struct {
    std::vector<Pack> packs;
    int amount;
    std::optional<int> hc;
    const char* why;
  } cases[] = {
      {{{10, 600, "a"}, {20, 600, "b"}, {50, 3600, "c"}}, 300, 6, "the line skips to the next larger pack"},
      {{{10, 600, "a"}, {20, 600, "b"}, {50, 3600, "c"}}, 600, 10, "exact at the first of the equal packs"},
      {{{10, 600, "a"}, {20, 600, "b"}}, 300, 10, "no larger pack: in proportion to the last, 300 * 20 / 600"},
      {{{10, 0, "a"}, {50, 3600, "b"}}, 720, 10, "an empty pack is left out: 720 * 50 / 3600"},
      {{{10, 0, "a"}, {50, 0, "b"}}, 100, std::nullopt, "no pack to price with"},
      {{}, 100, std::nullopt, "no SC pack at all"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the counts apart: a price logs no error, a missing price
    // exactly one.
    engine::LogCapture log;
    EXPECT_EQ(Catalog::ConvertSCtoHC(c.packs, c.amount), c.hc) << c.why;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.hc ? 0 : 1) << c.why;
  }
}

class CatalogPlayerPacksTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    PlayerProfile::ResetForTests();
    TitleData::ResetForTests();
    Catalog::loaded = false;
    catalog = engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
    // The table is indexed by SkillType, so its nine rows must exist before the Benefits row is
    // filled. Levels 0, 1 and 2 then give 2, 3 and 5.
    TitleData::skillsData.stats.assign(9, {});
    TitleData::skillsData.stats[static_cast<int>(SkillType::Benefits)] = {2, 3, 5};
  }
  void TearDown() override {
    engine::Engine::Reset();
    PlayerProfile::ResetForTests();
    TitleData::ResetForTests();
    Catalog::loaded = false;
  }

  // Marks the profile as loaded with every skill but Benefits at -1, the level of a skill never
  // bought.
  static void LoadProfileWithBenefits(int level) {
    PlayerProfile::loaded = true;
    PlayerProfile::skills.assign(9, -1);
    PlayerProfile::skills[static_cast<int>(SkillType::Benefits)] = level;
  }

  void SetPacks(const std::vector<CatalogItem>& items) {
    std::vector<std::string> productIds;
    ASSERT_TRUE(catalog->SetCatalog(items, productIds));
  }

  Catalog* catalog = nullptr;
};

// The player's amount is the catalog amount times the skill's factor times 60: 10 * 1 * 60 = 600
// without the skill, 10 * 5 * 60 = 3000 at level 2.
TEST_F(CatalogPlayerPacksTest, TheBenefitsSkillSizesThePacks) {
  SetPacks({ScPack("small", 10, 10), ScPack("large", 150, 100)});
  const struct {
    std::optional<int> benefits;  // none: no profile
    int small;
    const char* why;
  } cases[] = {
      {std::nullopt, 600, "no profile: as without the skill"},
      {-1, 600, "never bought: the level-0 stat 2 less 1"},
      {0, 1200, "level 0: stat 2"},
      {2, 3000, "level 2: stat 5"},
      {7, 3000, "beyond the table: the last stat"},
  };
  for (const auto& c : cases) {
    PlayerProfile::ResetForTests();
    if (c.benefits) LoadProfileWithBenefits(*c.benefits);
    const std::vector<Pack> packs = catalog->GetUserSCPack();
    ASSERT_EQ(packs.size(), 2u) << c.why;
    EXPECT_EQ(packs[0], (Pack{10, c.small, "small"})) << c.why;
    // The large pack starts from 150 against 10, so it stays 15 times the small one at every
    // level.
    EXPECT_EQ(packs[1].amount, c.small * 15) << c.why;
    EXPECT_EQ(catalog->scPacks[0].amount, 10) << "the catalog's own packs stay as they are";
  }
}

TEST_F(CatalogPlayerPacksTest, WithoutABenefitsTableThePacksAreEmptyNotNegative) {
  TitleData::skillsData.stats.clear();
  SetPacks({ScPack("small", 10, 10)});
  // The capture starts after SetPacks, so the error has to come from sizing the packs and not from
  // reading the catalog.
  engine::LogCapture log;
  EXPECT_EQ(catalog->GetUserSCPack()[0].amount, 0);
  EXPECT_TRUE(log.Contains("Benefits", engine::LogLevel::Error));
  EXPECT_EQ(catalog->ConvertSCtoHC(100), std::nullopt);
}

TEST_F(CatalogPlayerPacksTest, TheServedCatalogPricesSCAsTheDocumentedPacks) {
  std::ifstream file(std::string(VANTORRA_CONTENT_DIR) + "/backend/catalog_All_1.json");
  std::stringstream text;
  text << file.rdbuf();
  SetPacks(CatalogItem::ListFromText(text.str()));
  // A skill never bought gives the factor 1, which turns the served packs into those of kPacks, so
  // the prices of the first test hold here too.
  LoadProfileWithBenefits(-1);
  const std::vector<Pack> packs = catalog->GetUserSCPack();
  ASSERT_EQ(packs.size(), 3u);
  EXPECT_EQ((std::vector<int>{packs[0].amount, packs[1].amount, packs[2].amount}), (std::vector<int>{600, 3600, 9000}));
  EXPECT_EQ((std::vector<int>{packs[0].price, packs[1].price, packs[2].price}), (std::vector<int>{10, 50, 100}));
  EXPECT_EQ(catalog->ConvertSCtoHC(2000), 35);
  EXPECT_EQ(catalog->ConvertSCtoHC(1), 2);
}

TEST_F(CatalogPlayerPacksTest, RandomItemIdsNeverNameADrone) {
  SetPacks({Equipment("weapon_a", "weapon", "{}"), Equipment("drone_a", "drone", "{}"),
            Equipment("armor_a", "armor", "{}"), Equipment("my_drone_b", "drone", "{}"),
            Equipment("tech_a", "tech", R"({"attack_type_bonus":"melee"})"), ScPack("sc", 10, 10)});
  std::set<std::string> drawn;
  // Fixed seeds make the draws repeatable. The set must match exactly, so the test fails if a
  // drone or the SC pack is drawn, and also if 200 draws miss one of the three eligible items.
  for (int seed = 0; seed < 200; ++seed) {
    engine::Random::InitState(seed);
    const std::optional<std::string> id = catalog->GetRandomItemId();
    ASSERT_TRUE(id.has_value());
    drawn.insert(*id);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"weapon_a", "armor_a", "tech_a"}));
}

// SetCatalog accepts both lists, the empty one too, so the lack of a candidate shows only when an
// id is asked for.
TEST_F(CatalogPlayerPacksTest, RandomItemIdWithoutAnEligibleItemIsNone) {
  for (const auto& items :
       {std::vector<CatalogItem>{}, std::vector<CatalogItem>{Equipment("drone_a", "drone", "{}")}}) {
    SetPacks(items);
    engine::LogCapture log;
    EXPECT_EQ(catalog->GetRandomItemId(), std::nullopt);
    EXPECT_TRUE(log.Contains("no item", engine::LogLevel::Error));
  }
}

}  // namespace
