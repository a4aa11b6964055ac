#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/Enums.h"
#include "game/foundation/EssentialSingleton.h"
#include "game/online/json/SkillsData.h"
#include "game/online/json/WireMapping.h"
#include "game/online/json/WireRecords.h"

// An entry of the title data that does not parse; what() names the entry and the fault.
class TitleDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game's remotely tuned tables, parsed from the title data that comes with the login. The
// data-asset overrides (enemies, obstacles, abilities, run tuning, chapters, stage images) go to
// AssetManager. Test variants are stored by name and applied per player segment once the profile
// names the segments. A service placed in the start scene; the tables are static.
class TitleData : public EssentialSingleton<TitleData> {
 public:
  struct RewardedVideoData {
    int energyDailyCap = 0;
    int energyAmount = 0;
    std::int64_t waitAmount = 0;

    bool operator==(const RewardedVideoData&) const = default;
  };

  struct LevelTable {
    std::vector<std::int64_t> levelTable;  // experience threshold of each level, ascending
  };

  struct EnergyData {
    int rechageDuration = 0;
    int maxEnergy = 0;
    int refillCost = 0;  // HC
    int refillAmount = 0;

    bool operator==(const EnergyData&) const = default;
  };

  // SC and blueprint cost of an upgrade, by the item's current level.
  struct UpgradeData {
    std::vector<int> scCost;
    std::vector<int> bpCost;

    bool operator==(const UpgradeData&) const = default;
  };

  struct CrateData {
    struct Crate {
      std::vector<int> price;
      std::vector<int> rarityChance;

      bool operator==(const Crate&) const = default;
    };

    Crate silver;
    Crate golden;

    bool operator==(const CrateData&) const = default;
  };

  struct TimeRewardData {
    std::int64_t maxTime = 0;
    std::int64_t minTime = 0;  // the wait before the reward can be collected
    std::int64_t blueprintMaxTime = 0;

    bool operator==(const TimeRewardData&) const = default;
  };

  struct XpPerChapter {
    std::vector<int> xp;
  };

  // The skill shop: requirement and SC cost by the number of skill levels bought, and each
  // skill's value by level (stats[skill][level]).
  struct SkillsData {
    std::vector<int> levelRequirement;
    std::vector<int> cost;
    std::vector<std::vector<int>> stats;

    SkillsData() = default;
    explicit SkillsData(const Ferrovane::Json::SkillsData& data);

    // The last level of the skill; 1 for a type outside the table.
    int GetSkillMaxLevel(SkillType type) const;
    // The skill's value at `level` (the last level's beyond it); 0 for a type outside the table,
    // a negative level or a skill without values.
    int GetSkillStat(SkillType type, int level) const;

    bool operator==(const SkillsData&) const = default;
  };

  // The rewards for reaching stages, per chapter. A reward is named by {chapter, id}, id indexing
  // the chapter's data.
  struct ProgressRewards {
    struct ChapterRewardData {
      int stage = 0;  // the stage that unlocks it
      int energy = 0;
      int GK = 0;
      int SK = 0;
      int HC = 0;

      bool operator==(const ChapterRewardData&) const = default;
    };

    struct ChapterRewards {
      std::vector<ChapterRewardData> data;

      bool operator==(const ChapterRewards&) const = default;
    };

    using Reward = Ferrovane::Json::PlayerChapterReward;

    std::vector<int> level;  // currency reward by player level
    std::vector<ChapterRewards> chapter;

    // The stage of the chapter's last reward.
    int GetMaxStage(int chapterIndex) const;
    // The stage of the chapter's first reward above `stage`; 50 when there is none.
    int GetNextStage(int chapterIndex, int stage) const;
    std::optional<Reward> GetPrevReward(int chapterIndex, int id) const;
    std::optional<Reward> GetNextReward(int chapterIndex, int id) const;
    // The first reward above `stage` in the chapter, else the first above stage 0 in a later
    // chapter, else the last reward of the last chapter.
    Reward GetCurrentReward(int chapterIndex, int stage) const;

    bool operator==(const ProgressRewards&) const = default;

   private:
    const std::vector<ChapterRewardData>* RewardsOf(int chapterIndex) const;
  };

  // One segment's variant entry names, and the earliest account creation time (ms since 1970)
  // to which they apply.
  struct AbTestData {
    std::vector<Ferrovane::Json::NullableText> key;
    std::int64_t time = 0;

    bool operator==(const AbTestData&) const = default;
  };

  // The title data's entries in the order the login reply delivers them.
  using Entry = std::pair<std::string, std::string>;
  using Entries = std::vector<Entry>;

  static inline bool loaded = false;
  static inline std::string version = "_1";  // "_" and Const::backendVersion; set at each wake
  static inline float pullFrequency = 50.f;  // seconds between the profile session's pulls
  static inline int scriptVersion = -1;      // -1: the live script revision
  static RewardedVideoData rewardedVideoData;
  static inline std::vector<std::int64_t> levelTable{0, 1, 2, 3, 4};
  static EnergyData energyData;
  static SkillsData skillsData;
  static UpgradeData upgradesData;
  static CrateData cratesData;
  static TimeRewardData timeRewardData;
  static ProgressRewards progressRewards;
  static inline std::vector<int> xpPerChapter = std::vector<int>(9, 0);
  static inline std::map<std::string, AbTestData, std::less<>> segmentsTitleDataKeys;
  static inline std::map<std::string, std::string, std::less<>> ABTestData;

  // Parses the whole title data and marks it loaded. An entry that does not parse is logged
  // and thrown as TitleDataError, and nothing of this title data is applied. A "forceUpdate" that
  // demands an update stops the walk there: the entries before it apply, loaded stays false.
  // Chapters that cannot be built from the applied title data are logged and thrown as
  // TitleDataError too: the tables and overrides are put back as they were, loaded stays false.
  static void SetTitleData(const Entries& titleData);
  // Applies one entry: by its name (the key without the version), or when `fromAb` by the key less
  // its last character. Throws TitleDataError when the value does not parse; nothing changes then.
  static void ProcessData(const Entry& data, bool fromAb);
  // Applies the test variants of the player's segments, in order, then rebuilds the chapters.
  // A variant that does not parse is logged and none of them applies.
  static void SetABTest(const std::vector<std::string>& segments);
  // The highest level whose threshold `xp` reaches; 0 when none.
  static int GetLevel(std::int64_t xp);

  void Awake() override;

  // Back to the defaults (tests).
  static void ResetForTests();

 protected:
  void DestroyBehaviour() override { loaded = false; }

 private:
  // A parsed entry, applied when called.
  using Change = std::function<void()>;
  static Change Parse(const Entry& data, bool fromAb);
  static Change ParseTable(std::string_view name, const std::string& value);
};

// Defined after the class: their types' member initializers must be complete first.
inline TitleData::RewardedVideoData TitleData::rewardedVideoData;
inline TitleData::EnergyData TitleData::energyData;
inline TitleData::SkillsData TitleData::skillsData;
inline TitleData::UpgradeData TitleData::upgradesData;
inline TitleData::CrateData TitleData::cratesData;
inline TitleData::TimeRewardData TitleData::timeRewardData;
inline TitleData::ProgressRewards TitleData::progressRewards;

FERROVANE_JSON_RECORD(TitleData::RewardedVideoData, energyDailyCap, energyAmount, waitAmount)
FERROVANE_JSON_RECORD(TitleData::LevelTable, levelTable)
FERROVANE_JSON_RECORD(TitleData::EnergyData, rechageDuration, maxEnergy, refillCost, refillAmount)
FERROVANE_JSON_RECORD(TitleData::UpgradeData, scCost, bpCost)
FERROVANE_JSON_RECORD(TitleData::CrateData::Crate, price, rarityChance)
FERROVANE_JSON_RECORD(TitleData::CrateData, silver, golden)
FERROVANE_JSON_RECORD(TitleData::TimeRewardData, maxTime, minTime, blueprintMaxTime)
FERROVANE_JSON_RECORD(TitleData::XpPerChapter, xp)
FERROVANE_JSON_RECORD(TitleData::ProgressRewards::ChapterRewardData, stage, energy, GK, SK, HC)
FERROVANE_JSON_RECORD(TitleData::ProgressRewards::ChapterRewards, data)
FERROVANE_JSON_RECORD(TitleData::ProgressRewards, level, chapter)
FERROVANE_JSON_RECORD(TitleData::AbTestData, key, time)
