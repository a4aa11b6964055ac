/*
 * Reads the real title-data files as text, parses them through TitleData into tables and chapters,
 * and tests those tables against each other and against the catalog. The first fixture prepares
 * resources, catalog and raw entries in SetUp; a test that needs the tables calls Load, which
 * parses the entries and fails on any logged error. The tables are process-wide statics, so the
 * fixture resets them before and after a test. Economy rules are gathered as named booleans, so
 * one run reports every broken rule. The second fixture gives the file loader a temporary folder
 * and tests its order, its text form and its answer to a broken folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/data/AssetManager.h"
#include "game/data/Catalog.h"
#include "game/data/CatalogItem.h"
#include "game/data/ChapterData.h"
#include "game/data/Const.h"
#include "game/data/TitleData.h"
#include "game/data/TitleDataFiles.h"
#include "game/data/VersionCheck.h"
#include "game/scenes/AssetTemplates.h"

// The title data the game ships and the local backend serves (content/backend/titledata): it loads
// whole, and its numbers keep the economy's rules.
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

// The energy and time-reward tables are compared in milliseconds: 12 minutes are 720000 and 8
// hours are 28800000.
constexpr std::int64_t kMinuteMs = 60 * 1000;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;

// Strict: the search looks for a neighbour pair whose left value is greater than or equal to the
// right, so {0, 5, 5} fails. An empty or one-element list passes, which is why callers that need
// entries test for them separately.
template <class T>
bool Rising(const std::vector<T>& values) {
  return std::adjacent_find(values.begin(), values.end(), std::greater_equal<>()) == values.end();
}

// Equal neighbours pass here, so {5, 5, 7} holds while {5, 4} does not. An empty list passes.
template <class T>
bool NotFalling(const std::vector<T>& values) {
  return std::is_sorted(values.begin(), values.end());
}

// True for an empty list as well, so a rule that needs at least one value has to say so itself.
template <class T>
bool AllPositive(const std::vector<T>& values) {
  return std::all_of(values.begin(), values.end(), [](T v) { return v > 0; });
}

// The shipped folder and what the build adds to it (the encoded stage images), as served.
TitleData::Entries ShippedTitleData() {
  auto entries = TitleDataFiles::Load(TitleDataFiles::folder());
  const auto built = TitleDataFiles::Load(VANTORRA_BUILT_TITLEDATA_DIR);
  // Reports the failure and hands back an empty list, since a helper that returns a value can't
  // use a fatal ASSERT.
  if (!entries || !built) {
    ADD_FAILURE() << "the shipped title data does not load";
    return {};
  }
  // The built entries go behind the folder's own, which keeps the folder's first entry,
  // forceUpdate, at the front of the list.
  entries->insert(entries->end(), built->begin(), built->end());
  return *entries;
}

// One economy rule, with its outcome already computed. The conditions are evaluated while the list
// is being built, so a false rule does not shield the ones after it: a condition that reads
// front() or an index needs its own size check to the left of the &&.
struct Rule {
  const char* what;
  bool holds;
};

// Uses EXPECT rather than ASSERT, so a broken rule is reported by its text and the remaining rules
// are still tested.
void ExpectAll(const std::vector<Rule>& rules) {
  for (const Rule& rule : rules) EXPECT_TRUE(rule.holds) << rule.what;
}

// The game's own resources and catalog, and the shipped title data parsed over them.
class TitleContentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first because it clears the engine; the resources and the catalog object set
    // up below have to come after it.
    Reset();
    engine::Resources::SetRoot({});
    game::RegisterAssetTemplates();
    Assets();  // wakes on the game's resources, before any log is checked
    catalog = engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
    // The file name carries the catalog version the code asks for, so raising that version without
    // adding the matching catalog file leaves nothing to read here.
    std::ifstream file(std::string(VANTORRA_CONTENT_DIR) + "/backend/catalog_" + Catalog::CurrentVersion() + ".json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> productIds;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on a
    // filled catalog.
    ASSERT_TRUE(catalog->SetCatalog(CatalogItem::ListFromText(text.str()), productIds));
    entries = ShippedTitleData();
  }
  void TearDown() override { Reset(); }

  // Puts back the state that outlives a single test: engine objects, title data tables, the update
  // monitor and the catalog's loaded flag. With the monitor null, the app's own version decides
  // about a forced update.
  static void Reset() {
    engine::Engine::Reset();
    TitleData::ResetForTests();
    VersionCheck::checkNewVersion = nullptr;
    Catalog::loaded = false;
  }

  // Parses the raw entries and requires a complete load. The log capture surrounds the parsing, so
  // a problem that is logged as an error without an exception fails the test too. Call it before
  // reading tables, chapters or the values derived from them.
  void Load() {
    LogCapture log;
    ASSERT_NO_THROW(TitleData::SetTitleData(entries));
    for (const auto& entry : log.entries()) {
      if (entry.level == LogLevel::Error) ADD_FAILURE() << entry.message;
    }
    ASSERT_TRUE(TitleData::loaded);
    ASSERT_TRUE(Assets().chaptersJson);
    ASSERT_FALSE(Assets().chapters.empty());
  }

  static AssetManager& Assets() { return *AssetManager::Instance(); }
  // The stages of a run of the first chapter.
  int TotalStages() {
    // Each mob group covers stageLevelFrecuency stages: five groups of 10 stages make a run of 50.
    // Both factors come from the loaded title data, so Load has to run first.
    return static_cast<int>(Assets().chapters[0]->mobs.size()) * Assets().gameData->stageLevelFrecuency;
  }
  // The highest level index the level table has.
  static int TopLevel() { return static_cast<int>(TitleData::levelTable.size()) - 1; }
  // The largest max_level over every item and rarity, or 0 for a catalog without items.
  int HighestMaxLevel() const {
    int highest = 0;
    for (const auto& id : catalog->itemIds())
      for (int level : catalog->GetItem(id)->max_level) highest = std::max(highest, level);
    return highest;
  }
  // Takes the first item's list of max levels as the measure of how many rarities there are; crate
  // chances and item icons are compared with this count. The catalog must hold at least one item.
  std::size_t Rarities() const { return catalog->GetItem(catalog->itemIds().front())->max_level.size(); }

  // Points to a component that belongs to its game object; the fixture does not delete it.
  Catalog* catalog = nullptr;
  // Key and text pairs as served, still unparsed until Load or SetTitleData takes them.
  TitleData::Entries entries;
};

TEST_F(TitleContentTest, TheShippedFolderLoadsWholeWithForceUpdateFirst) {
  ASSERT_FALSE(entries.empty());
  // The walk over the entries stops where it meets a due update, so this entry has to lead for the
  // tables behind it to stay unparsed.
  EXPECT_EQ(entries.front().first, "forceUpdate");
  EXPECT_FALSE(VersionCheck::UpdateRequired(Ferrovane::Json::Parse<BackendVersion>(entries.front().second)))
      << "the shipped forced-update entry must not force this app";
  for (const char* table : {"cloudscriptVersion", "rewardedVideo", "levelTable", "energyData", "skillsData",
                            "upgradeData", "crateData", "timeRewardData", "progressRewards", "xpPerChapter", "chapters",
                            "ABTest", "enemies", "obstacles", "abilities", "gameData", "stages"}) {
    // Keys are the table name followed by the backend version, such as levelTable_1 for version 1,
    // so the list fails as soon as the version is raised without matching files.
    const std::string key = table + TitleData::version;
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; })) << key;
  }
  Load();

  const ChapterData& chapter = *Assets().chapters[0];
  EXPECT_FALSE(chapter.chapterName.empty());
  // An option tests true when its image pointer is set, so a mob group with a null image fails
  // here.
  for (const Stages& group : chapter.mobs) {
    EXPECT_TRUE(std::all_of(group.options.begin(), group.options.end(), [](const auto& image) { return image; }));
  }
  EXPECT_TRUE(chapter.finalBoss);
  ASSERT_TRUE(Assets().tutorial);
  EXPECT_EQ(Assets().tutorial->boss.size(), 4u) << "four tutorial stages";
}

TEST_F(TitleContentTest, AForcedUpdateStopsBeforeAnyShippedTable) {
  // Answers yes whatever the numbers say, because the shipped entry on its own does not force an
  // update.
  VersionCheck::checkNewVersion = [](const BackendVersion&) { return true; };
  // Called directly, since Load demands that the data ends up loaded. The tables compared below
  // must still equal default-constructed ones.
  TitleData::SetTitleData(entries);
  EXPECT_FALSE(TitleData::loaded);
  EXPECT_EQ(TitleData::energyData, TitleData::EnergyData{}) << "energyData_1 sorts before forceUpdate by name";
  EXPECT_EQ(TitleData::cratesData, TitleData::CrateData{});
  EXPECT_FALSE(Assets().chaptersJson);
}

TEST_F(TitleContentTest, EnergyAndLevels) {
  Load();
  const auto& energy = TitleData::energyData;
  // Starts from the first pack so that the minimum is a real amount. Without packs it is 0, and
  // the refill rule below then fails, as no cost is both above 0 and at most 0.
  int cheapestHcPack = catalog->hcPacks.empty() ? 0 : catalog->hcPacks.front().amount;
  for (const auto& pack : catalog->hcPacks) cheapestHcPack = std::min(cheapestHcPack, pack.amount);
  const auto& levels = TitleData::levelTable;
  // GetLevel gives an index counted from 0 while the player sees levels from 1, so the range 4 to
  // 6 in the rule means indexes 3 to 5.
  const int firstRunLevel = TitleData::GetLevel(TitleData::xpPerChapter.at(0)) + 1;  // as shown
  ExpectAll({
      {"energy: 20 at most", energy.maxEnergy == 20},
      {"energy: one point per 12 minutes", energy.rechageDuration == 12 * kMinuteMs},
      {"energy: a run costs 5", Const::ENERGY_PLAY_COST == 5},
      {"energy: a refill gives 20", energy.refillAmount == 20},
      {"energy: a refill costs less HC than the cheapest pack holds",
       energy.refillCost > 0 && energy.refillCost <= cheapestHcPack},
      {"video: energy videos are capped and give energy",
       TitleData::rewardedVideoData.energyDailyCap > 0 && TitleData::rewardedVideoData.energyAmount > 0},
      {"video: the crate video waits", TitleData::rewardedVideoData.waitAmount > 0},
      {"levels: 30 or more", levels.size() >= 30},
      {"levels: start at 0 and rise", !levels.empty() && levels.front() == 0 && Rising(levels)},
      {"levels: a first run reaches level 4 to 6", firstRunLevel >= 4 && firstRunLevel <= 6},
      {"levels: every chapter credits experience",
       TitleData::xpPerChapter.size() == 9 && AllPositive(TitleData::xpPerChapter)},
      {"levels: every level has its level-up reward", TitleData::progressRewards.level.size() >= levels.size()},
  });
}

TEST_F(TitleContentTest, Skills) {
  Load();
  const auto& skills = TitleData::skillsData;
  // Takes Initial_Powerup as the last skill kind, so a kind added behind it changes this count
  // only if the expression is changed with it.
  const int kinds = static_cast<int>(SkillType::Initial_Powerup) + 1;
  // Every value in a skill's list is one purchase. Nine skills with five values each would make 45
  // purchases and need 46 costs and requirements, one for each number of skills bought from 0 to
  // 45.
  std::size_t purchases = 0;
  bool levelsInRange = true, valuesRise = true;
  for (const auto& values : skills.stats) {
    purchases += values.size();
    levelsInRange = levelsInRange && values.size() >= 4 && values.size() <= 6;
    valuesRise = valuesRise && AllPositive(values) && NotFalling(values);
  }
  // Indexed by the number of purchases already made. Entry purchases - 1 gates the last purchase
  // and must lie within the level table; the final entry, read once everything is bought, must lie
  // above it. With 30 levels the top index is 29, so that final entry has to be 30 or more.
  const auto& requirement = skills.levelRequirement;
  ExpectAll({
      {"skills: nine kinds", static_cast<int>(skills.stats.size()) == kinds},
      {"skills: 4 to 6 levels each", levelsInRange},
      {"skills: values never fall with the level", valuesRise},
      {"skills: a cost and a requirement for every purchase and for the count with all bought",
       requirement.size() == purchases + 1 && skills.cost.size() == purchases + 1},
      {"skills: costs rise", AllPositive(skills.cost) && Rising(skills.cost)},
      {"skills: requirements rise",
       NotFalling(requirement) && !requirement.empty() && requirement.front() < requirement.back()},
      {"skills: a new player may buy the first", !requirement.empty() && requirement.front() == 0},
      {"skills: the last purchase is reachable",
       purchases > 0 && requirement.size() >= purchases && requirement[purchases - 1] <= TopLevel()},
      {"skills: nothing to buy once all are bought", !requirement.empty() && requirement.back() > TopLevel()},
      {"skills: Benefits is 2 SC a minute at level 0 (packs x1 without it)",
       skills.GetSkillStat(SkillType::Benefits, 0) == 2},
  });
}

TEST_F(TitleContentTest, CratesAndUpgrades) {
  Load();
  // The size test comes first, so a table with a missing rarity fails even if its chances add up.
  // With three rarities {700, 250, 50} passes; the test for negative values stops a sum of 1000
  // reached by cancelling.
  const auto chances = [this](const TitleData::CrateData::Crate& crate) {
    return crate.rarityChance.size() == Rarities() &&
           std::all_of(crate.rarityChance.begin(), crate.rarityChance.end(), [](int c) { return c >= 0; }) &&
           std::accumulate(crate.rarityChance.begin(), crate.rarityChance.end(), 0) == 1000;  // thousandths
  };
  // Tests for an empty list before anything else, because the other two helpers accept one. The
  // golden and silver comparison below calls this first and may then read front().
  const auto prices = [](const TitleData::CrateData::Crate& crate) {
    return !crate.price.empty() && AllPositive(crate.price) && NotFalling(crate.price);
  };
  // Weights each rarity index by its chance. The sum is left undivided, as both crates must total
  // 1000 anyway: {700, 250, 50} gives 350 and {100, 600, 300} gives 1200, so the second leans to
  // higher rarities.
  const auto meanRarity = [](const TitleData::CrateData::Crate& crate) {
    double sum = 0;
    for (std::size_t r = 0; r < crate.rarityChance.size(); ++r) sum += static_cast<double>(r) * crate.rarityChance[r];
    return sum;
  };
  const auto& crates = TitleData::cratesData;
  const auto& upgrades = TitleData::upgradesData;
  // An item with a maximum level of 10 is upgraded from levels 1 to 9, so it takes nine costs;
  // hence the minus one.
  const std::size_t upgradable = static_cast<std::size_t>(HighestMaxLevel() - 1);
  ExpectAll({
      {"crates: silver chances cover every rarity and sum to 1", chances(crates.silver)},
      {"crates: golden chances cover every rarity and sum to 1", chances(crates.golden)},
      {"crates: prices positive and never falling", prices(crates.silver) && prices(crates.golden)},
      {"crates: golden costs more than silver",
       prices(crates.golden) && prices(crates.silver) && crates.golden.price.front() > crates.silver.price.front()},
      {"crates: golden gives higher rarities", meanRarity(crates.golden) > meanRarity(crates.silver)},
      {"upgrades: an SC and a blueprint cost per level", upgrades.scCost.size() == upgrades.bpCost.size()},
      {"upgrades: every level the catalog can upgrade from", upgrades.scCost.size() >= upgradable},
      {"upgrades: SC cost rises", AllPositive(upgrades.scCost) && Rising(upgrades.scCost)},
      {"upgrades: blueprint cost rises",
       AllPositive(upgrades.bpCost) && NotFalling(upgrades.bpCost) && upgrades.bpCost.front() < upgrades.bpCost.back()},
  });
}

TEST_F(TitleContentTest, EveryEquipmentItemHasItsAssetWithAnIconPerRarity) {
  // Without this check an empty catalog would run the loop zero times and pass. No Load is needed
  // here, since the test reads the catalog and the resource assets.
  ASSERT_FALSE(catalog->itemIds().empty());
  for (const std::string& id : catalog->itemIds()) {
    // Counts instead of searching, so two assets with the same id fail just as a missing one does.
    const auto matches = std::count_if(Assets().items.begin(), Assets().items.end(),
                                       [&id](const auto& asset) { return asset && asset->id == id; });
    EXPECT_EQ(matches, 1) << id;
    const auto asset = Assets().GetItemAsset(id);
    EXPECT_FALSE(asset->itemName.empty()) << id;
    EXPECT_FALSE(asset->description.empty()) << id;
    EXPECT_FALSE(asset->statsDesc.empty()) << id;
    EXPECT_EQ(asset->icon.size(), Rarities()) << id;
  }
  // The opposite direction of the loop above. Together they pair catalog items and assets one to
  // one.
  for (const auto& asset : Assets().items)
    EXPECT_NE(catalog->GetItem(asset->id), nullptr) << "an asset for no catalog item: " << asset->id;
}

TEST_F(TitleContentTest, ChaptersAndRewards) {
  Load();
  const ChapterData& chapter = *Assets().chapters[0];
  const GameData& run = *Assets().gameData;
  // Starts false when the chapter has no mob groups, so an empty chapter can't pass as varied.
  bool groupsVary = !chapter.mobs.empty();
  for (const Stages& group : chapter.mobs)
    groupsVary = groupsVary && group.options.size() >= 2 && group.options.size() <= 4;
  int bossStages = 0;
  // Stops before the last stage, which is therefore not counted. With 50 stages and a
  // bossFrecuency of 10 the count is 4, for stages 10, 20, 30 and 40.
  for (int stage = 1; stage < TotalStages(); ++stage) bossStages += stage % run.bossFrecuency == 0;

  const auto& progress = TitleData::progressRewards;
  // Needs one reward list per chapter of the title data, though the end stage of every list is
  // taken from the first chapter's length.
  bool everyTenStages = progress.chapter.size() == Assets().chaptersJson->chapters.size();
  bool eachGivesSomething = true;
  for (const auto& rewards : progress.chapter) {
    everyTenStages = everyTenStages && !rewards.data.empty() && rewards.data.back().stage == TotalStages();
    for (std::size_t i = 0; i < rewards.data.size(); ++i) {
      const auto& r = rewards.data[i];
      // Index 0 must be stage 10 and index 4 stage 50, so a gap, a repeat or a wrong order breaks
      // the rule.
      everyTenStages = everyTenStages && r.stage == 10 * static_cast<int>(i + 1);
      // Tests each amount for a negative value before adding them, so that a positive amount can't
      // hide one in the sum.
      eachGivesSomething = eachGivesSomething && r.energy >= 0 && r.GK >= 0 && r.SK >= 0 && r.HC >= 0 &&
                           r.energy + r.GK + r.SK + r.HC > 0;
    }
  }
  // The minimum and maximum are milliseconds, but blueprintMaxTime is in seconds and is multiplied
  // by 1000 before the comparison: 14400 becomes 14400000, half of 8 hours.
  const auto& time = TitleData::timeRewardData;
  ExpectAll({
      {"chapter: 50 stages", TotalStages() == 50},
      {"chapter: 2 to 4 images per mob group", groupsVary},
      {"chapter: no boss image repeats in a run", static_cast<int>(chapter.boss.size()) >= bossStages},
      {"rewards: every 10 stages up to the chapter's end", everyTenStages},
      {"rewards: each gives energy, keys or HC", eachGivesSomething},
      {"time reward: up to 8 hours", time.maxTime == 8 * kHourMs},
      {"time reward: a wait before collecting", time.minTime > 0 && time.minTime < time.maxTime},
      {"time reward: blueprints can come within the time",
       time.blueprintMaxTime > 0 && time.blueprintMaxTime * 1000 <= time.maxTime},
  });
}

// A folder of title-data files of a test's own.
class TitleDataFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the running test's name, so tests of this fixture don't share files.
    // Removing it first clears whatever an interrupted run left behind.
    dir = fs::path(testing::TempDir()) /
          ("titledata-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before a loader opens it. The folder must already exist.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }

  fs::path dir;
};

TEST_F(TitleDataFilesTest, ForceUpdateFirstThenByKeyStringsAsTheyStand) {
  // The files are written out of key order, so the order in the result has to come from the
  // loader. The README and the folder named old.json must both be passed over.
  Write("levelTable_1.json", "{\"levelTable\": [0, 5]}\n");
  Write("abilities_1.json", "{ }");
  Write("cloudscriptVersion_1.json", "\"7\"");
  Write("forceUpdate.json", "{\"android\": 1, \"ios\": 2}");
  Write("ABTest_1.json", "{}");
  Write("README.md", "not an entry");
  fs::create_directories(dir / "old.json");
  const auto entries = TitleDataFiles::Load(dir);
  ASSERT_TRUE(entries);
  // A key is the file name without .json. After forceUpdate the keys sort by character code, which
  // puts ABTest_1 before abilities_1. Values come back as compact JSON, except that a JSON string
  // loses its quotes: \"7\" is served as 7.
  const TitleData::Entries expected = {{"forceUpdate", R"({"android":1,"ios":2})"},
                                       {"ABTest_1", "{}"},
                                       {"abilities_1", "{}"},
                                       {"cloudscriptVersion_1", "7"},
                                       {"levelTable_1", R"({"levelTable":[0,5]})"}};
  EXPECT_EQ(*entries, expected);
}

TEST_F(TitleDataFilesTest, AMissingFolderOrABrokenFileLoadsNothing) {
  // Each case starts from a valid folder and breaks one thing, so the missing result and the
  // logged text can be put down to that change.
  const struct {
    const char* what;
    std::function<void()> breakIt;
    std::string logged;
  } cases[] = {
      {"no folder", [this] { fs::remove_all(dir); }, "can't read the folder"},
      {"not JSON", [this] { Write("xpPerChapter_1.json", "{\"xp\": [1,"); }, "xpPerChapter_1.json' is not valid JSON"},
      {"empty file", [this] { Write("energyData_1.json", ""); }, "energyData_1.json' is not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(dir);
    // A valid entry stands beside the broken one, which shows that a single bad file discards the
    // whole result instead of being skipped.
    Write("forceUpdate.json", "{\"android\": 1, \"ios\": 1}");
    c.breakIt();
    // Created anew for each case, so a message logged by an earlier case can't satisfy the check.
    LogCapture log;
    EXPECT_EQ(TitleDataFiles::Load(dir), std::nullopt);
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
    fs::remove_all(dir);
  }
}

}  // namespace
