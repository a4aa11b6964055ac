// Title data through SetTitleData. The input is the entries as lines, key then value ("levelTable_1",
// then its JSON on the next line, and so on); after a load the segments' variants are applied.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/GameContent.h"
#include "game/data/Enums.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"

namespace {

// Every table of TitleData, to show that a refused title data changed none.
struct Tables {
  // The member initializers copy the static tables at the moment a Tables is constructed, so
  // `Tables()` is always a fresh snapshot. A new table in TitleData needs a line here to be
  // covered by the comparison.
  int scriptVersion = TitleData::scriptVersion;
  TitleData::RewardedVideoData rewardedVideo = TitleData::rewardedVideoData;
  std::vector<std::int64_t> levelTable = TitleData::levelTable;
  TitleData::EnergyData energy = TitleData::energyData;
  TitleData::SkillsData skills = TitleData::skillsData;
  TitleData::UpgradeData upgrades = TitleData::upgradesData;
  TitleData::CrateData crates = TitleData::cratesData;
  TitleData::TimeRewardData timeReward = TitleData::timeRewardData;
  TitleData::ProgressRewards progressRewards = TitleData::progressRewards;
  std::vector<int> xpPerChapter = TitleData::xpPerChapter;
  std::map<std::string, TitleData::AbTestData, std::less<>> segments = TitleData::segmentsTitleDataKeys;
  std::map<std::string, std::string, std::less<>> variants = TitleData::ABTestData;

  bool operator==(const Tables&) const = default;
};

// Lines are taken in pairs, and repeated keys stay as separate entries in their order. A last key
// with no line after it still makes an entry, while an empty text makes none.
TitleData::Entries Entries(const std::string& text) {
  TitleData::Entries entries;
  std::istringstream lines(text);
  std::string key;
  std::string value;
  while (std::getline(lines, key)) {
    std::getline(lines, value);
    entries.emplace_back(key, value);
  }
  return entries;
}

// The lookups the menus make, over every index the tables hold.
void ReadTables() {
  for (int type = -1; type <= static_cast<int>(SkillType::Initial_Powerup) + 1; ++type) {
    const auto skill = static_cast<SkillType>(type);
    const int maxLevel = TitleData::skillsData.GetSkillMaxLevel(skill);
    // For a skill with a top level of 5 this asks for levels -1, 0, 5 and 6: both ends and one
    // step past each.
    for (int level : {-1, 0, maxLevel, maxLevel + 1}) (void)TitleData::skillsData.GetSkillStat(skill, level);
  }
  // Each threshold is itself used as the experience. With a table of 0, 100, 250, an experience of
  // 100 may give level 0 or 1 but not 2, whose entry is larger.
  for (std::int64_t xp : TitleData::levelTable) {
    fuzz::Require(TitleData::levelTable[TitleData::GetLevel(xp)] <= xp, "GetLevel gave a level above the experience");
  }
  const auto& rewards = TitleData::progressRewards;
  for (int chapter = 0; chapter < static_cast<int>(rewards.chapter.size()); ++chapter) {
    const auto& data = rewards.chapter[chapter].data;
    for (int id = 0; id < static_cast<int>(data.size()); ++id) {
      (void)rewards.GetPrevReward(chapter, id);
      (void)rewards.GetNextReward(chapter, id);
      (void)rewards.GetNextStage(chapter, data[id].stage);
      // The returned chapter must be a valid index into rewards.chapter, even when the stage asked
      // for is the chapter's last reward.
      const auto current = rewards.GetCurrentReward(chapter, data[id].stage);
      fuzz::Require(current.chapter >= 0 && current.chapter < static_cast<int>(rewards.chapter.size()),
                    "GetCurrentReward named a chapter that is not there");
    }
    if (!data.empty()) (void)rewards.GetMaxStage(chapter);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  fuzz::LoadGameContent();
  // The flag is static and would still be true after an earlier accepted input, which would defeat
  // both checks on it below.
  TitleData::loaded = false;
  // Accepted inputs leave their tables in place, so the baseline is whatever the previous input
  // left and has to be taken anew before each load.
  const Tables before;
  try {
    TitleData::SetTitleData(Entries(fuzz::Text(data, size)));
  } catch (const TitleDataError&) {
    fuzz::Require(!TitleData::loaded, "refused title data is marked loaded");
    // Compares a second snapshot with the first: a load that throws must not leave some tables
    // replaced and others old.
    fuzz::Require(Tables() == before, "refused title data changed a table");
    return 0;
  }
  if (!TitleData::loaded) return 0;  // a forced update
  std::vector<std::string> segments;
  for (const auto& [segment, variant] : TitleData::segmentsTitleDataKeys) segments.push_back(segment);
  ProfileSession::creationTime = std::numeric_limits<std::int64_t>::max();
  // The variants go in before ReadTables, so the lookups run over the tables as they stand
  // afterwards.
  TitleData::SetABTest(segments);
  ReadTables();
  return 0;
}
