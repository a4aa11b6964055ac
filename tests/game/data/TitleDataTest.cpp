/*
 * Feeds small sets of title-data entries to TitleData and checks the tables, the chapters and the
 * errors that result. SetTitleData walks the entries in order, can stop at a forced update, and
 * applies parsed tables and rebuilt chapters together or not at all. Versioned names that are no
 * table are kept as variants, which SetABTest applies later for the segments of a profile. The
 * lookups for levels, skills and rewards are tested separately on tables built by hand. The tables
 * are static, so expected values often rest on what the reset or an earlier call in the same test
 * left there.
 */
#include "game/data/TitleData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/data/AssetManager.h"
#include "game/data/ChapterData.h"
#include "game/data/Const.h"
#include "game/data/EnemyData.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/VersionCheck.h"
#include "tests/game/data/PlayerProfileTestSupport.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using nlohmann::ordered_json;
using profile_test::TitleEntries;
using Reward = TitleData::ProgressRewards::Reward;

// A "chapters" entry with no chapters: the least title data that loads.
const TitleData::Entry kNoChapters = {"chapters_1", R"({"chapters": []})"};

// The level is the index of the highest threshold the experience reaches, a threshold itself
// included: with {0, 100, 300}, 299 gives 1 and 300 gives 2. Experience below every threshold,
// negative experience and an empty table all give 0.
TEST(TitleDataTables, GetLevelScansTheThresholdsFromTheTop) {
  TitleData::levelTable = {0, 100, 300};
  const std::vector<std::pair<std::int64_t, int>> cases = {{99, 0}, {100, 1}, {299, 1}, {300, 2}, {5000, 2}, {-7, 0}};
  for (const auto& [xp, level] : cases) EXPECT_EQ(TitleData::GetLevel(xp), level) << xp;
  TitleData::levelTable = {50, 100};
  EXPECT_EQ(TitleData::GetLevel(10), 0) << "below every threshold";
  TitleData::levelTable.clear();
  EXPECT_EQ(TitleData::GetLevel(10), 0);
  // These tests have no fixture to clean up after them, so the static table is put back here.
  TitleData::ResetForTests();
}

TEST(TitleDataTables, SkillLookupsAreGuarded) {
  Ferrovane::Json::SkillsData wire;
  // Vitality reads the list of five values and Healer the list of one. Kinds that lie behind the
  // third list have no values at all.
  wire.stats = {{{10, 20, 30, 40, 50}}, {{}}, {{7}}};
  const TitleData::SkillsData skills(wire);
  struct Case {
    SkillType type;
    int level;
    int stat;
  };
  // A level past the end gives the last value, so Vitality at 99 is 50 and Healer at 3 is 7. A
  // negative level, an empty list and a kind the table lacks give 0.
  const std::vector<Case> cases = {
      {SkillType::Vitality, 2, 30},  {SkillType::Vitality, 99, 50}, {SkillType::Vitality, 0, 10},
      {SkillType::Vitality, -1, 0},  {SkillType::None, 0, 0},       {SkillType::Benefits, 0, 0},
      {SkillType::Lethal, 0, 0},     {SkillType::Healer, 3, 7},
  };
  for (const auto& [type, level, stat] : cases) {
    EXPECT_EQ(skills.GetSkillStat(type, level), stat) << static_cast<int>(type) << " at " << level;
  }
  // The maximum level is the last index, not the number of values: five values give 4 and one
  // value gives 0. A kind without a list falls back to 1.
  EXPECT_EQ(skills.GetSkillMaxLevel(SkillType::Vitality), 4);
  EXPECT_EQ(skills.GetSkillMaxLevel(SkillType::Healer), 0);
  EXPECT_EQ(skills.GetSkillMaxLevel(SkillType::None), 1);
  EXPECT_EQ(skills.GetSkillMaxLevel(SkillType::Initial_Powerup), 1);
}

class TitleDataRewardsTest : public testing::Test {
 protected:
  // Builds a chapter whose rewards have a stage and zero amounts, since the lookups tested here
  // are about position.
  static TitleData::ProgressRewards::ChapterRewards At(std::vector<int> stages) {
    TitleData::ProgressRewards::ChapterRewards chapter;
    for (int stage : stages) chapter.data.push_back({stage, 0, 0, 0, 0});
    return chapter;
  }

  // Chapter 0 has rewards at stages 5, 10 and 20, chapter 1 at 10 and 30. The first, empty list is
  // the level rewards.
  const TitleData::ProgressRewards rewards{{}, {At({5, 10, 20}), At({10, 30})}};
};

TEST_F(TitleDataRewardsTest, StagesOfAChapter) {
  EXPECT_EQ(rewards.GetMaxStage(0), 20);
  EXPECT_EQ(rewards.GetMaxStage(1), 30);
  // The next stage lies strictly above the given one, so 5 leads to 10 and not to itself. Past a
  // chapter's last reward, or for a chapter that does not exist, the answer is 50.
  const std::vector<std::tuple<int, int, int>> next = {{0, 0, 5}, {0, 5, 10}, {0, 19, 20}, {0, 20, 50},
                                                       {0, 35, 50}, {1, 10, 30}, {1, 30, 50}, {4, 0, 50}};
  for (const auto& [chapter, stage, expected] : next) {
    EXPECT_EQ(rewards.GetNextStage(chapter, stage), expected) << chapter << "/" << stage;
  }
}

TEST_F(TitleDataRewardsTest, NeighbouringRewardsCrossChapters) {
  // A Reward is a chapter and an index within it. Stepping back from the first reward of chapter 1
  // lands on index 2, the last of chapter 0; stepping past either end of the whole list gives no
  // value.
  EXPECT_EQ(rewards.GetPrevReward(0, 2), (Reward{0, 1}));
  EXPECT_EQ(rewards.GetPrevReward(1, 0), (Reward{0, 2}));
  EXPECT_EQ(rewards.GetPrevReward(0, 0), std::nullopt);
  EXPECT_EQ(rewards.GetNextReward(0, 1), (Reward{0, 2}));
  EXPECT_EQ(rewards.GetNextReward(0, 2), (Reward{1, 0}));
  EXPECT_EQ(rewards.GetNextReward(1, 1), std::nullopt);
}

// A neighbouring chapter that exists counts even when it has no rewards.
TEST_F(TitleDataRewardsTest, NeighboursOfAChapterWithoutRewards) {
  const TitleData::ProgressRewards gap{{}, {At({5, 10}), At({}), At({10, 30})}};
  EXPECT_EQ(gap.GetNextReward(0, 1), (Reward{1, 0}));
  EXPECT_EQ(gap.GetNextReward(1, 0), (Reward{2, 0}));
  // The last index of the previous chapter is its size minus one, so a chapter without rewards
  // gives -1. Code that uses the result as an index has to allow for that.
  EXPECT_EQ(gap.GetPrevReward(2, 0), (Reward{1, -1}));
  EXPECT_EQ(gap.GetPrevReward(1, 0), (Reward{0, 1}));
  EXPECT_EQ(gap.GetNextReward(2, 1), std::nullopt);
  EXPECT_EQ(gap.GetPrevReward(0, 0), std::nullopt);
}

TEST_F(TitleDataRewardsTest, CurrentRewardLooksAheadThenSettlesOnTheLast) {
  // Looks for the first reward strictly above the stage: in chapter 0, stage 5 is already passed
  // and gives index 1, stage 19 gives index 2. A chapter number beyond the list settles on the
  // very last reward.
  const std::vector<std::tuple<int, int, Reward>> cases = {
      {0, 0, {0, 0}},  {0, 5, {0, 1}}, {0, 19, {0, 2}},
      // Past the chapter's rewards: the next chapter's first above stage 0.
      {0, 20, {1, 0}}, {1, 10, {1, 1}},
      // Past the last reward of the last chapter.
      {1, 30, {1, 1}}, {1, 400, {1, 1}}, {7, 0, {1, 1}},
  };
  for (const auto& [chapter, stage, expected] : cases) {
    EXPECT_EQ(rewards.GetCurrentReward(chapter, stage), expected) << chapter << "/" << stage;
  }
}

// Adds a known set of assets to the profile fixture: two chapters and two enemies, whose names the
// entries below refer to.
class TitleDataTest : public profile_test::ProfileStateTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so that its setup can't overwrite the assets placed below.
    ProfileStateTest::SetUp();
    Assets().chapters = {NamedAsset<ChapterData>("chapter1"), NamedAsset<ChapterData>("chapter2")};
    // A marker: while a test still reads this name, no chapters from title data have been applied
    // to the asset.
    Assets().chapters[0]->chapterName = "editor chapter";
    Assets().enemyData = {NamedAsset<EnemyData>("walker"), NamedAsset<EnemyData>("flyer")};
  }

  static TitleData::Entries Fixture() {
    return TitleEntries(ordered_json::parse(profile_test::ReadFixture("titledata.json")));
  }

  // Title data with one segment "seg" that lists `variants`.
  static TitleData::Entries WithSegment(TitleData::Entries entries, const std::vector<std::string>& variants,
                                        std::int64_t time = 0) {
    const ordered_json segments = {{"seg", {{"key", variants}, {"time", time}}}};
    // The list was taken by value, so the caller's entries stay as they were. The segment object
    // is dumped to text because an entry holds text.
    entries.emplace_back("ABTest_1", segments.dump());
    return entries;
  }

  std::string FirstChapterName() { return Assets().chapters[0]->chapterName; }
};

TEST_F(TitleDataTest, FullTitleDataFillsEveryTable) {
  TitleData::SetTitleData(Fixture());
  EXPECT_TRUE(TitleData::loaded);
  EXPECT_EQ(TitleData::scriptVersion, 7);
  EXPECT_EQ(TitleData::rewardedVideoData, (TitleData::RewardedVideoData{5, 10, 30000}));
  // The last threshold is larger than a 32-bit integer can hold, so the table has to keep 64-bit
  // values.
  EXPECT_EQ(TitleData::levelTable, (std::vector<std::int64_t>{0, 100, 300, 600, 1000, 5000000000}))
      << "only the key with this version counts";
  EXPECT_EQ(TitleData::energyData, (TitleData::EnergyData{360, 20, 40, 20}));
  EXPECT_EQ(TitleData::upgradesData, (TitleData::UpgradeData{{100, 200, 400}, {1, 2, 4}}));
  EXPECT_EQ(TitleData::cratesData.silver, (TitleData::CrateData::Crate{{0, 20}, {70, 25, 5}}));
  EXPECT_EQ(TitleData::cratesData.golden, (TitleData::CrateData::Crate{{0, 80}, {10, 60, 30}}));
  EXPECT_EQ(TitleData::timeRewardData, (TitleData::TimeRewardData{28800000, 600000, 14400}));
  EXPECT_EQ(TitleData::progressRewards.level, (std::vector<int>{50, 60, 70}));
  ASSERT_EQ(TitleData::progressRewards.chapter.size(), 2u);
  EXPECT_EQ(TitleData::progressRewards.chapter[0].data[1], (TitleData::ProgressRewards::ChapterRewardData{10, 0, 1, 0, 20}));
  EXPECT_EQ(TitleData::xpPerChapter, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
  EXPECT_EQ(TitleData::skillsData.levelRequirement, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(TitleData::skillsData.cost, (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(TitleData::skillsData.stats, (std::vector<std::vector<int>>{{10, 20, 30, 40, 50}, {1, 2, 3}}));

  // A versioned name that is no table is kept as a test variant, under its name.
  EXPECT_EQ(TitleData::ABTestData.size(), 1u);
  EXPECT_TRUE(TitleData::ABTestData.contains("skillsDataB"));
  ASSERT_TRUE(TitleData::segmentsTitleDataKeys.contains("payers_b"));
  // Milliseconds, compared with the account's creation time when segments are applied.
  EXPECT_EQ(TitleData::segmentsTitleDataKeys.at("payers_b").time, 1700000000000);

  // The asset overrides went to the asset manager, and the chapters were rebuilt at the end.
  EXPECT_EQ(Assets().gameData->healFrecuency, 7);
  // The entries override the first enemy; the second one keeps its 0, so an override reaches just
  // the asset it names.
  EXPECT_EQ(Assets().enemyData[0]->HP, 321);
  EXPECT_EQ(Assets().enemyData[1]->HP, 0);
  EXPECT_EQ(FirstChapterName(), "Dunes");
  EXPECT_EQ(Assets().tutorial->chapterName, "Training");
}

// The version text is removed wherever it stands in a key and as often as it occurs: energy_1Data
// becomes energyData and levelTable_1_1 becomes levelTable.
TEST_F(TitleDataTest, VersionedKeysAreNamedWithoutTheVersion) {
  TitleData::SetTitleData({{"energy_1Data", R"({"maxEnergy": 30})"},
                           {"levelTable_1_1", R"({"levelTable": [0, 7]})"},
                           {"xpPerChapter_10", R"({"xp": [1]})"},
                           {"skillsData__11", R"({"cost": [5]})"},
                           {"cloudscriptVersion_1", " -1 "},
                           kNoChapters});
  EXPECT_EQ(TitleData::energyData.maxEnergy, 30);
  EXPECT_EQ(TitleData::levelTable, (std::vector<std::int64_t>{0, 7}));
  // "_10" holds "_1": the name "xpPerChapter0" is no table, so it is a variant.
  EXPECT_TRUE(TitleData::ABTestData.contains("xpPerChapter0"));
  // Nine zeros are the table's starting value, which shows that the entry was not taken for this
  // table.
  EXPECT_EQ(TitleData::xpPerChapter, std::vector<int>(9, 0));
  // One pass from the left: removing the "_1" of "__11" leaves "skillsData_1", a variant; the
  // skills table stays.
  EXPECT_TRUE(TitleData::ABTestData.contains("skillsData_1"));
  EXPECT_TRUE(TitleData::skillsData.cost.empty());
  // Blanks around the number are accepted.
  EXPECT_EQ(TitleData::scriptVersion, -1);
  EXPECT_TRUE(TitleData::loaded);
}

// Chapters that cannot be built from the title data keep it unloaded, with the error the login
// handles, and nothing of it applies.
TEST_F(TitleDataTest, ChaptersThatCannotBeBuiltKeepTheTitleDataUnloaded) {
  // A null second member means that no chapters entry is added. The fixture has two chapter
  // assets, so the list of three names in the last case has one too many.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"no chapters entry", nullptr},
      {"an image the title data lacks", R"({"chapters": [{"chapterName": "Dunes", "boss": ["nowhere"]}]})"},
      {"more chapters than chapter assets",
       R"({"chapters": [{"chapterName": "A"}, {"chapterName": "B"}, {"chapterName": "C"}]})"},
  };
  // Nothing is reset between the cases. Each one depends on the case before it having applied
  // nothing, so a partial load would show up in the next case as well.
  for (const auto& [what, chapters] : cases) {
    TitleData::Entries entries = {{"levelTable_1", R"({"levelTable": [0, 9]})"},
                                  {"enemies_1", R"({"walker": "{\"HP\": 77}"})"}};
    if (chapters) entries.emplace_back("chapters_1", chapters);
    LogCapture capture;
    EXPECT_THROW(TitleData::SetTitleData(entries), TitleDataError) << what;
    EXPECT_FALSE(TitleData::loaded) << what;
    EXPECT_TRUE(capture.Contains("the title data is not loaded", LogLevel::Error)) << what;
    EXPECT_EQ(FirstChapterName(), "editor chapter") << what;
    // The values 0 to 4 are what the level table holds before any title data; they stand for an
    // untouched table throughout these tests.
    EXPECT_EQ(TitleData::levelTable, (std::vector<std::int64_t>{0, 1, 2, 3, 4})) << what;
    EXPECT_EQ(Assets().enemyData[0]->HP, 0) << what;
    EXPECT_FALSE(Assets().chaptersJson.has_value()) << what;
  }
}

TEST_F(TitleDataTest, LaterTitleDataReplacesTablesAndKeepsTheOnesItLacks) {
  TitleData::SetTitleData(Fixture());
  // Has no chapters entry and still goes through, because the chapters of the first title data are
  // kept. The given refillCost is set and the other three energy fields fall to 0 instead of
  // keeping their old values.
  TitleData::SetTitleData({{"energyData_1", R"({"refillCost": 15})"}});
  EXPECT_EQ(TitleData::energyData, (TitleData::EnergyData{0, 0, 15, 0})) << "a table is replaced whole";
  EXPECT_EQ(TitleData::scriptVersion, 7);
  EXPECT_TRUE(TitleData::ABTestData.empty()) << "variants are cleared with each title data";
  EXPECT_TRUE(TitleData::segmentsTitleDataKeys.empty());
}

// The flag first places the forceUpdate entry before or behind the tables, and updateDue is the
// answer the version monitor gives.
struct ForceUpdateCase {
  const char* what;
  bool first;
  bool updateDue;
};

TEST_F(TitleDataTest, ForcedUpdateStopsWhereTheWalkMeetsIt) {
  const std::vector<ForceUpdateCase> cases = {
      {"first, update due", true, true},
      {"last, update due", false, true},
      {"first, no update", true, false},
      {"last, no update", false, false},
  };
  for (const auto& [what, first, updateDue] : cases) {
    TitleData::ResetForTests();
    // The name lives in the asset, not in the tables, so it is put back separately. A case that
    // loads changes it to Dunes.
    Assets().chapters[0]->chapterName = "editor chapter";
    // Records what the monitor receives. The comparison below then proves one call per case, with
    // the Android number first and the iOS number second.
    std::vector<BackendVersion> checked;
    VersionCheck::checkNewVersion = [&](const BackendVersion& version) {
      checked.push_back(version);
      return updateDue;
    };
    TitleData::Entries entries = {{"levelTable_1", R"({"levelTable": [0, 50]})"},
                                  {"chapters_1", R"({"chapters": [{"chapterName": "Dunes"}]})"}};
    const TitleData::Entry force{"forceUpdate", R"({"android": 4, "ios": 9})"};
    entries.insert(first ? entries.begin() : entries.end(), force);

    TitleData::SetTitleData(entries);
    EXPECT_EQ(checked, (std::vector<BackendVersion>{{4, 9}})) << what;
    EXPECT_EQ(TitleData::loaded, !updateDue) << what;
    // An update met first leaves the tables unread. Met last, it comes after the level table was
    // read: that table becomes {0, 50}, yet the data stays unloaded and the chapters are not
    // generated.
    const bool parsed = !(first && updateDue);
    const std::vector<std::int64_t> levels = parsed ? std::vector<std::int64_t>{0, 50} : std::vector<std::int64_t>{0, 1, 2, 3, 4};
    EXPECT_EQ(TitleData::levelTable, levels) << what;
    EXPECT_EQ(FirstChapterName(), updateDue ? "editor chapter" : "Dunes") << what << ": chapters generated";
  }
}

TEST_F(TitleDataTest, WithoutAMonitorTheAppVersionDecides) {
  // The cases below are chosen around this value: Android 1 equals it and may run, Android 2
  // exceeds it and stops the load.
  ASSERT_EQ(Const::forceUpdateVersion, 1);
  TitleData::SetTitleData({{"forceUpdate", R"({"android": 1, "ios": 5})"}, kNoChapters});
  EXPECT_TRUE(TitleData::loaded) << "an equal version may run; iOS is not compared";
  // Cleared by hand, so that a false further down shows that the second call did not load.
  TitleData::loaded = false;
  TitleData::SetTitleData({{"forceUpdate", R"({"android": 2, "ios": 0})"}, {"levelTable_1", R"({"levelTable": [3]})"}});
  EXPECT_FALSE(TitleData::loaded);
  EXPECT_EQ(TitleData::levelTable, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
}

// An entry that must be refused, and a part of the message that has to say why, such as the path
// stats[0].values[0] to the value at fault.
struct BadEntry {
  TitleData::Entry entry;
  const char* reason;
};

TEST_F(TitleDataTest, BadEntryIsThrownAndNothingOfItsTitleDataApplies) {
  // Loads values that can be told apart from the defaults: a maximum energy of 20 and an empty
  // chapter list. Both have to survive every failing call below.
  TitleData::SetTitleData({{"energyData_1", R"({"maxEnergy": 20})"}, kNoChapters});
  TitleData::loaded = false;
  // The second number is above 2147483647, the largest 32-bit integer, and 1e400 is above the
  // largest double, about 1.8e308.
  const std::vector<BadEntry> cases = {
      {{"cloudscriptVersion_1", "7x"}, "not a 32-bit integer"},
      {{"cloudscriptVersion_1", "99999999999"}, "not a 32-bit integer"},
      {{"levelTable_1", "[0, 100]"}, "expected an object"},
      {{"energyData_1", R"({"maxEnergy": "20"})"}, "maxEnergy"},
      {{"skillsData_1", R"({"stats": [{"values": [1.5]}]})"}, "stats[0].values[0]"},
      {{"enemies_1", R"({"walker": {"HP": 5}})"}, "must be a string"},
      {{"chapters_1", "not json"}, "not valid JSON"},
      {{"ABTest_1", R"({"seg": {"time": "soon"}})"}, "seg"},
      {{"forceUpdate", R"({"android": "new"})"}, "android"},
      // Numbers beyond a double's range, in each way the entries are parsed.
      {{"energyData_1", R"({"maxEnergy": 1e400})"}, "number overflow"},
      {{"stages_1", R"({"plain": 1e400})"}, "not a JSON object"},
      {{"ABTest_1", R"({"seg": {"time": -1e400}})"}, "not a JSON object"},
      {{"forceUpdate", R"({"android": 1e400})"}, "number overflow"},
  };
  for (const auto& [entry, reason] : cases) {
    // The bad entry stands between good ones. The level table ahead of it must not be applied
    // either, so tables can't be written to the statics while the walk is still going on.
    const TitleData::Entries entries = {{"levelTable_1", R"({"levelTable": [0, 9]})"},
                                        {"chapters_1", R"({"chapters": [{"chapterName": "Dunes"}]})"},
                                        entry,
                                        {"xpPerChapter_1", R"({"xp": [5]})"}};
    LogCapture capture;
    // Caught by hand rather than with EXPECT_THROW, because the message must name both the entry
    // and the reason.
    try {
      TitleData::SetTitleData(entries);
      ADD_FAILURE() << entry.first << " was accepted";
    } catch (const TitleDataError& error) {
      EXPECT_NE(std::string(error.what()).find(entry.first), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
    EXPECT_TRUE(capture.Contains(entry.first, LogLevel::Error)) << entry.first;
    EXPECT_FALSE(TitleData::loaded) << entry.first;
    EXPECT_EQ(TitleData::levelTable, (std::vector<std::int64_t>{0, 1, 2, 3, 4})) << entry.first;
    EXPECT_EQ(TitleData::energyData.maxEnergy, 20) << entry.first;
    EXPECT_EQ(TitleData::scriptVersion, -1) << entry.first;
    ASSERT_TRUE(Assets().chaptersJson.has_value());
    EXPECT_TRUE(Assets().chaptersJson->chapters.empty()) << entry.first << ": the first title data's chapters stay";
    EXPECT_EQ(FirstChapterName(), "editor chapter") << entry.first;
  }
}

TEST_F(TitleDataTest, SegmentVariantsApplyByCreationTime) {
  TitleData::SetTitleData(Fixture());
  ASSERT_EQ(TitleData::skillsData.stats.size(), 2u);

  // One millisecond before the segment's time of 1700000000000, so the variant stays off. The
  // second half of the test uses exactly that time, which counts as reached.
  ProfileSession::creationTime = 1699999999999;
  TitleData::SetABTest({"payers_b"});
  EXPECT_EQ(TitleData::skillsData.stats.size(), 2u) << "account made before the variant's time";

  ProfileSession::creationTime = 1700000000000;
  TitleData::SetABTest({"all_players", "payers_b"});
  // The variant replaces the whole skills table, costs included, rather than merging into the base
  // one.
  EXPECT_EQ(TitleData::skillsData.stats, (std::vector<std::vector<int>>{{77}}));
  EXPECT_EQ(TitleData::skillsData.cost, (std::vector<int>{999}));
}

TEST_F(TitleDataTest, LaterSegmentWinsAndChaptersAreRebuiltAfterTheVariants) {
  TitleData::Entries entries = {
      {"chapters_1", R"({"chapters": [{"chapterName": "Dunes"}]})"},
      {"chaptersX_1", R"({"chapters": [{"chapterName": "Glacier"}]})"},
      {"energyDataX_1", R"({"maxEnergy": 25})"},
      {"energyDataY_1", R"({"maxEnergy": 35})"},
  };
  // Segments list variants by the name without the version, so the entry energyDataX_1 is referred
  // to as energyDataX.
  const ordered_json segments = {{"first", {{"key", {"energyDataX", "chaptersX"}}, {"time", 0}}},
                                 {"second", {{"key", {"energyDataY"}}, {"time", 0}}}};
  entries.emplace_back("ABTest_1", segments.dump());
  TitleData::SetTitleData(entries);
  ASSERT_EQ(FirstChapterName(), "Dunes");

  // The order of this argument decides, not the order in the title data. Here the second segment
  // sets the energy to 35 last; with the names swapped below, the first one does and 25 remains.
  TitleData::SetABTest({"first", "second"});
  EXPECT_EQ(TitleData::energyData.maxEnergy, 35);
  EXPECT_EQ(FirstChapterName(), "Glacier");

  TitleData::SetABTest({"second", "first"});
  EXPECT_EQ(TitleData::energyData.maxEnergy, 25);
}

TEST_F(TitleDataTest, FailingVariantAppliesNoVariant) {
  TitleData::Entries entries = {
      {"chapters_1", R"({"chapters": [{"chapterName": "Dunes"}]})"},
      {"chaptersX_1", R"({"chapters": [{"chapterName": "Glacier"}]})"},
      {"energyDataX_1", R"({"maxEnergy": "lots"})"},
      {"levelTableX_1", R"({"levelTable": [0, 10]})"},
  };
  // The faulty variant is listed last, behind two valid ones, so the test would notice if variants
  // were applied one at a time.
  TitleData::SetTitleData(WithSegment(entries, {"levelTableX", "chaptersX", "energyDataX"}));
  ASSERT_TRUE(TitleData::loaded) << "variants are parsed only when a segment applies them";

  LogCapture capture;
  // Unlike SetTitleData, this call logs the error and throws nothing; the base tables stay in use.
  TitleData::SetABTest({"seg"});
  EXPECT_TRUE(capture.Contains("energyDataX", LogLevel::Error));
  EXPECT_EQ(TitleData::levelTable, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(FirstChapterName(), "Dunes");
  // The base entries have no energy table, so 0 is the starting value and not a result of the
  // variant.
  EXPECT_EQ(TitleData::energyData.maxEnergy, 0);
}

TEST_F(TitleDataTest, ProfileAppliesItsSegmentsOnceTheTitleDataIsLoaded) {
  auto profile = profile_test::ProfileFixture();
  profile.segments = {"seg"};
  const TitleData::Entries base = {{"skillsData_1", R"({"stats": [{"values": [1, 2, 3]}]})"},
                                   {"skillsDataV_1", R"({"stats": [{"values": [100, 200, 300]}]})"},
                                   kNoChapters};

  // The profile comes before the title data here, so there are no variants yet for its segment to
  // select.
  PlayerProfile::SetData(profile);
  EXPECT_EQ(PlayerProfile::GetSkillValue(SkillType::Vitality), 0) << "no title data yet";

  TitleData::SetTitleData(WithSegment(base, {"skillsDataV"}));
  EXPECT_EQ(PlayerProfile::GetSkillValue(SkillType::Vitality), 3) << "base table: Vitality at level 2";
  // Segments are applied when a profile is set, not when title data arrives, so the profile has to
  // be set again. Level 2 then reads index 2 of the variant, 300 in place of 3.
  PlayerProfile::SetData(profile);
  EXPECT_EQ(PlayerProfile::GetSkillValue(SkillType::Vitality), 300);
}

TEST_F(TitleDataTest, ProfileWithABadVariantLoadsOnTheBaseTables) {
  auto profile = profile_test::ProfileFixture();
  profile.segments = {"seg"};
  const TitleData::Entries base = {{"skillsData_1", R"({"stats": [{"values": [1, 2, 3]}]})"},
                                   {"skillsDataV_1", R"({"stats": [{"values": [100, 200, 300]}]})"},
                                   {"levelTableV_1", R"({"levelTable": "high"})"},
                                   kNoChapters};
  // The skills variant is valid and comes first, but shares its segment with a faulty level table,
  // so it must be dropped too.
  TitleData::SetTitleData(WithSegment(base, {"skillsDataV", "levelTableV"}));

  LogCapture capture;
  PlayerProfile::SetData(profile);
  EXPECT_TRUE(PlayerProfile::loaded);
  EXPECT_TRUE(capture.Contains("levelTableV", LogLevel::Error));
  // Index 2 of the base list {1, 2, 3}. A 300 would mean that half of the segment had been
  // applied.
  EXPECT_EQ(PlayerProfile::GetSkillValue(SkillType::Vitality), 3);
}

TEST_F(TitleDataTest, ServiceSetsTheVersionAtWakeAndUnloadsWhenDestroyed) {
  Const::backendVersion = 2;
  engine::GameObject* service = engine::GameObject::Create("TitleData");
  service->AddComponent<TitleData>();
  // Set back at once, before the checks. The version text still reads _2 below, so it was fixed
  // when the component woke and does not follow later changes.
  Const::backendVersion = 1;
  EXPECT_EQ(TitleData::Instance(), service->GetComponent<TitleData>());
  EXPECT_EQ(TitleData::version, "_2");

  // Entries for two versions side by side: the one ending in _2 counts and gives 20, while the 10
  // of version 1 is left aside.
  TitleData::SetTitleData({{"energyData_1", R"({"maxEnergy": 10})"},
                           {"energyData_2", R"({"maxEnergy": 20})"},
                           {"chapters_2", kNoChapters.second}});
  EXPECT_EQ(TitleData::energyData.maxEnergy, 20);
  EXPECT_TRUE(TitleData::loaded);

  // Destroys the service on the spot, so the cleared flag and the empty instance can be checked in
  // the next lines without running a frame.
  engine::DestroyImmediate(service);
  EXPECT_FALSE(TitleData::loaded);
  EXPECT_EQ(TitleData::Instance(), nullptr);
}

}  // namespace
