/*
 * Turns backend entries of key and text into the static tables and the asset manager's overrides.
 * Parse and ParseTable check an entry and return a deferred change. SetTitleData collects these
 * changes, applies them in order and rebuilds the chapters, putting the former state back if that
 * fails. Entries with unknown names are parked in ABTestData, from which SetABTest later picks the
 * variants for the player's segments, so it has to run after SetTitleData. The remaining methods
 * look up skills, levels and chapter rewards in the tables.
 */
#include "game/data/TitleData.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <tuple>

#include "engine/core/Debug.h"
#include "game/data/AssetManager.h"
#include "game/data/Chapters.h"
#include "game/data/Const.h"
#include "game/data/ProfileSession.h"
#include "game/data/VersionCheck.h"

using Ferrovane::Json::WireError;

namespace {

// Matched against the whole key, so unlike the table entries it carries no version.
constexpr std::string_view kForceUpdateKey = "forceUpdate";
// GetNextStage's answer when the chapter is unknown or no reward lies beyond the stage.
constexpr int kNoNextStage = 50;

// Turns the JSON layer's error into TitleDataError, the one type that Parse, SetTitleData and
// SetABTest catch.
template <class T>
T ParseRecord(std::string_view text) {
  try {
    return Ferrovane::Json::Parse<T>(text);
  } catch (const WireError& error) {
    throw TitleDataError(error.what());
  }
}

// A JSON object of texts: asset or image name -> text.
AssetManager::Dictionary ParseTextMap(std::string_view text) {
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // line reports as a TitleDataError.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw TitleDataError("not a JSON object");
  AssetManager::Dictionary map;
  for (const auto& [name, value] : json.items()) {
    if (!value.is_string()) {
      // One value that is not text rejects the whole map, so no partial set of assets is handed
      // on.
      throw TitleDataError("\"" + name + "\" must be a string, not " + value.type_name());
    }
    map.emplace(name, value.get<std::string>());
  }
  return map;
}

std::map<std::string, TitleData::AbTestData, std::less<>> ParseSegments(std::string_view text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw TitleDataError("not a JSON object");
  std::map<std::string, TitleData::AbTestData, std::less<>> segments;
  for (const auto& [segment, value] : json.items()) {
    try {
      segments.emplace(segment, Ferrovane::Json::FromJson<TitleData::AbTestData>(value));
    } catch (const WireError& error) {
      // The segment name goes in front of the message, since one entry holds many segments.
      throw TitleDataError(segment + ": " + error.what());
    }
  }
  return segments;
}

// A decimal 32-bit integer, surrounding blanks allowed.
int ParseDecimal(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  if (first == std::string_view::npos) throw TitleDataError("empty, not an integer");
  std::string_view digits = text.substr(first, last - first + 1);
  // std::from_chars accepts a minus sign but no plus sign, so "+7" would fail without this.
  if (digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end test rejects trailing characters, as in "12a", and the error code rejects values out
  // of range, as in 2147483648.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    throw TitleDataError("\"" + std::string(text) + "\" is not a 32-bit integer");
  }
  return value;
}

// This entry does not pass through Parse, which names the key in its errors, so the name is added
// here.
BackendVersion ParseForceUpdate(const std::string& value) {
  try {
    return ParseRecord<BackendVersion>(value);
  } catch (const TitleDataError& error) {
    throw TitleDataError("title data entry \"" + std::string(kForceUpdateKey) + "\": " + error.what());
  }
}

// Keeps a reference to the target until the change runs, so it suits only objects that outlive the
// change, as the static tables do.
template <class T>
std::function<void()> Assign(T& target, T value) {
  return [&target, value = std::move(value)] { target = value; };
}

// Hands an override to the asset manager when it is applied.
std::function<void()> ToAssets(std::function<void(AssetManager&)> load) {
  return [load = std::move(load)] {
    // The instance is looked up when the change runs, not when it is parsed; without an asset
    // manager the change does nothing.
    if (AssetManager* assets = AssetManager::Instance()) load(*assets);
  };
}

// False when the asset manager could not build the chapters (it logs why).
bool GenerateChapters() {
  AssetManager* assets = AssetManager::Instance();
  // Having no asset manager counts as success, so the tables can load without one.
  return !assets || assets->GenerateChapters();
}

// `key` with every occurrence of `part` removed in one pass from the left: what the removal
// joins is not searched again.
std::string WithoutAll(std::string_view key, std::string_view part) {
  // An empty part would match at the same position again and again, and the loop would never end.
  if (part.empty()) return std::string(key);
  std::string name;
  std::size_t from = 0;
  // With the part "_12", "stages_12" becomes "stages". "__1212" becomes "_12", which is kept
  // because the search goes on behind the removed text.
  for (std::size_t at = key.find(part); at != std::string_view::npos; at = key.find(part, from)) {
    name.append(key.substr(from, at - from));
    from = at + part.size();
  }
  name.append(key.substr(from));
  return name;
}

// What applying a title data replaces: the tables and the asset manager's overrides. A copy is put
// back when the chapters cannot be built from the applied title data.
auto Tables() {
  // A table that an entry can change belongs in this list, otherwise a failed chapter build leaves
  // its new value in place.
  return std::tie(TitleData::scriptVersion, TitleData::rewardedVideoData, TitleData::levelTable, TitleData::energyData,
                  TitleData::skillsData, TitleData::upgradesData, TitleData::cratesData, TitleData::timeRewardData,
                  TitleData::progressRewards, TitleData::xpPerChapter, TitleData::segmentsTitleDataKeys,
                  TitleData::ABTestData);
}

auto Overrides(AssetManager& assets) {
  return std::tie(assets.enemyData, assets.obstacleData, assets.abilityData, assets.stageTextures,
                  assets.chaptersJson, assets.gameData);
}

// Turns a tuple of references into a tuple of values. Storing the result of std::tie itself would
// only alias the tables and save nothing.
template <class... T>
std::tuple<T...> Copy(const std::tuple<T&...>& values) {
  return values;
}

// A snapshot of the tables and overrides, taken on construction, so it must be created before the
// changes run. Restore writes the saved values back through the reference tuples.
class AppliedState {
 public:
  AppliedState() : tables_(Copy(Tables())) {
    // Needs assets_ already set, which holds because member initializers run before the
    // constructor body.
    if (assets_) overrides_ = Copy(Overrides(*assets_));
  }

  void Restore() const {
    Tables() = tables_;
    if (assets_ && overrides_) Overrides(*assets_) = *overrides_;
  }

 private:
  decltype(Copy(Tables())) tables_;
  AssetManager* assets_ = AssetManager::Instance();
  std::optional<decltype(Copy(Overrides(std::declval<AssetManager&>())))> overrides_;
};

// Order matters: when two changes write the same table, the later one wins.
void ApplyAll(const std::vector<std::function<void()>>& changes) {
  for (const auto& change : changes) change();
}

}  // namespace

// --- Tables -------------------------------------------------------------------------------

TitleData::SkillsData::SkillsData(const Ferrovane::Json::SkillsData& data)
    : levelRequirement(data.levelRequirement), cost(data.cost) {
  stats.reserve(data.stats.size());
  for (const auto& skill : data.stats) stats.push_back(skill.values);
}

int TitleData::SkillsData::GetSkillMaxLevel(SkillType type) const {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(stats.size())) return 1;
  // Levels are zero-based, so a skill with five values has 4 as its highest level. An unknown
  // skill gives 1 and an empty list gives -1.
  return static_cast<int>(stats[index].size()) - 1;
}

int TitleData::SkillsData::GetSkillStat(SkillType type, int level) const {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(stats.size()) || level < 0) return 0;
  const std::vector<int>& values = stats[index];
  if (values.empty()) return 0;
  // A level past the end takes the last value: with 5, 10, 15, level 7 gives 15. The empty test
  // above is needed because size() - 1 would wrap around for an empty list.
  return values[std::min<std::size_t>(static_cast<std::size_t>(level), values.size() - 1)];
}

// Null means that the chapter does not exist, which callers tell apart from a chapter with an
// empty list. The pointer leads into the table and is invalid once progressRewards is replaced.
const std::vector<TitleData::ProgressRewards::ChapterRewardData>* TitleData::ProgressRewards::RewardsOf(
    int chapterIndex) const {
  if (chapterIndex < 0 || chapterIndex >= static_cast<int>(chapter.size())) return nullptr;
  return &chapter[chapterIndex].data;
}

int TitleData::ProgressRewards::GetMaxStage(int chapterIndex) const {
  const auto* rewards = RewardsOf(chapterIndex);
  if (!rewards || rewards->empty()) {
    engine::Debug::LogError("TitleData: progressRewards has no rewards for chapter " + std::to_string(chapterIndex));
    return 0;
  }
  // Takes the last reward as the highest, which relies on the rewards being listed by rising
  // stage.
  return rewards->back().stage;
}

int TitleData::ProgressRewards::GetNextStage(int chapterIndex, int stage) const {
  const auto* rewards = RewardsOf(chapterIndex);
  if (!rewards) return kNoNextStage;
  for (const auto& reward : *rewards) {
    // The comparison is strict, so a reward at the current stage counts as reached: with rewards
    // at 10, 20 and 30, stage 10 gives 20 and stage 30 gives the fallback.
    if (reward.stage > stage) return reward.stage;
  }
  return kNoNextStage;
}

// A neighbouring chapter counts when it exists, whether or not it has rewards: the previous
// reward of an empty chapter's successor has id -1, the next of its predecessor id 0.
std::optional<TitleData::ProgressRewards::Reward> TitleData::ProgressRewards::GetPrevReward(int chapterIndex,
                                                                                             int id) const {
  if (id > 0) return Reward{chapterIndex, id - 1};
  if (chapterIndex <= 0) return std::nullopt;
  const auto* previous = RewardsOf(chapterIndex - 1);
  // Steps to the last reward of the chapter before: from chapter 2, id 0, with four rewards in
  // chapter 1, the result is chapter 1, id 3.
  return Reward{chapterIndex - 1, (previous ? static_cast<int>(previous->size()) : 0) - 1};
}

std::optional<TitleData::ProgressRewards::Reward> TitleData::ProgressRewards::GetNextReward(int chapterIndex,
                                                                                             int id) const {
  const auto* rewards = RewardsOf(chapterIndex);
  // An id of -1, which GetPrevReward can return, steps forward to 0 here. After the last id the
  // search moves on to the next chapter.
  if (rewards && id + 1 >= 0 && id + 1 < static_cast<int>(rewards->size())) return Reward{chapterIndex, id + 1};
  if (!RewardsOf(chapterIndex + 1)) return std::nullopt;
  return Reward{chapterIndex + 1, 0};
}

// Finds the first reward not yet reached, going on into later chapters. With stages 10 and 20 in
// chapter 0 and 5 in chapter 1, chapter 0 at stage 20 gives chapter 1, id 0.
TitleData::ProgressRewards::Reward TitleData::ProgressRewards::GetCurrentReward(int chapterIndex, int stage) const {
  for (int c = std::max(chapterIndex, 0); c < static_cast<int>(chapter.size()); ++c) {
    // The stage belongs to the starting chapter only; later chapters are searched as if nothing in
    // them were reached.
    const int reached = c == chapterIndex ? stage : 0;
    const auto& rewards = chapter[c].data;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
      if (rewards[i].stage > reached) return Reward{c, static_cast<int>(i)};
    }
  }
  if (chapter.empty() || chapter.back().data.empty()) {
    engine::Debug::LogError("TitleData: progressRewards holds no rewards");
    return Reward{};
  }
  // Everything is reached, so the very last reward stays the current one.
  const int last = static_cast<int>(chapter.size()) - 1;
  return Reward{last, static_cast<int>(chapter.back().data.size()) - 1};
}

// --- Parsing ------------------------------------------------------------------------------

TitleData::Change TitleData::ParseTable(std::string_view name, const std::string& value) {
  // The text is parsed while the lambda is being built, so a bad entry throws here and not when
  // the change is applied.
  if (name == "stages") {
    return ToAssets([map = ParseTextMap(value)](AssetManager& assets) { assets.LoadStageTextures(map); });
  }
  if (name == "chapters") {
    return ToAssets([chapters = ParseRecord<Chapters>(value)](AssetManager& assets) { assets.LoadChapters(chapters); });
  }
  if (name == "abilities") {
    return ToAssets([map = ParseTextMap(value)](AssetManager& assets) { assets.LoadAbilityData(map); });
  }
  if (name == "enemies") {
    return ToAssets([map = ParseTextMap(value)](AssetManager& assets) { assets.LoadEnemyData(map); });
  }
  if (name == "obstacles") {
    return ToAssets([map = ParseTextMap(value)](AssetManager& assets) { assets.LoadObstacleData(map); });
  }
  if (name == "gameData") {
    // The game data goes on as raw text, so its content is not checked at this point.
    return ToAssets([value](AssetManager& assets) { assets.LoadGameData(value); });
  }
  if (name == "rewardedVideo") return Assign(rewardedVideoData, ParseRecord<RewardedVideoData>(value));
  if (name == "energyData") return Assign(energyData, ParseRecord<EnergyData>(value));
  if (name == "upgradeData") return Assign(upgradesData, ParseRecord<UpgradeData>(value));
  if (name == "progressRewards") return Assign(progressRewards, ParseRecord<ProgressRewards>(value));
  if (name == "crateData") return Assign(cratesData, ParseRecord<CrateData>(value));
  if (name == "xpPerChapter") return Assign(xpPerChapter, ParseRecord<XpPerChapter>(value).xp);
  if (name == "timeRewardData") return Assign(timeRewardData, ParseRecord<TimeRewardData>(value));
  if (name == "skillsData") {
    // The wire record is converted first, because the table stores plain value lists by skill.
    return Assign(skillsData, SkillsData(ParseRecord<Ferrovane::Json::SkillsData>(value)));
  }
  if (name == "levelTable") return Assign(levelTable, ParseRecord<LevelTable>(value).levelTable);
  if (name == "cloudscriptVersion") return Assign(scriptVersion, ParseDecimal(value));
  if (name == "ABTest") return Assign(segmentsTitleDataKeys, ParseSegments(value));
  // Any other name is kept as unparsed text. Its content is checked only if SetABTest selects it.
  return [entry = std::string(name), value] { ABTestData[entry] = value; };
}

TitleData::Change TitleData::Parse(const Entry& data, bool fromAb) {
  const std::string& key = data.first;
  // With version "_12", the key "stages_12" names the table "stages", while "stages_12B" becomes
  // "stagesB" and is parked. Read back as a variant, "stagesB" loses its last character and names
  // "stages" again.
  const std::string name = fromAb ? (key.empty() ? key : key.substr(0, key.size() - 1)) : WithoutAll(key, version);
  try {
    return ParseTable(name, data.second);
  } catch (const TitleDataError& error) {
    throw TitleDataError("title data entry \"" + key + "\": " + error.what());
  }
}

// Applies one entry at once, without a snapshot or a chapter rebuild. A bad entry throws before
// anything changes.
void TitleData::ProcessData(const Entry& data, bool fromAb) { Parse(data, fromAb)(); }

void TitleData::SetTitleData(const Entries& titleData) {
  // Every entry is parsed before any is applied, so a bad one leaves the tables as they were.
  std::vector<Change> changes{[] {
    // The clearing is itself the first change, so the old variants and segments survive until the
    // whole reply has parsed. Other tables without an entry keep their values.
    TitleData::ABTestData.clear();
    segmentsTitleDataKeys.clear();
  }};
  try {
    for (const Entry& entry : titleData) {
      if (entry.first == kForceUpdateKey) {
        if (VersionCheck::CheckNewVersion(ParseForceUpdate(entry.second))) {
          // A true result ends the call early: changes collected so far are applied, later entries
          // are not read, and the chapters and `loaded` stay untouched.
          ApplyAll(changes);
          return;
        }
      } else if (!version.empty() && entry.first.find(version) != std::string::npos) {
        changes.push_back(Parse(entry, false));
      }
    }
  } catch (const TitleDataError& error) {
    const std::string message = error.what();
    engine::Debug::LogError("TitleData: " + message + "; the title data is not applied");
    throw TitleDataError(message);
  }
  // Has to stand before ApplyAll, since the snapshot records whatever the tables hold at this
  // moment.
  const AppliedState before;
  ApplyAll(changes);
  if (!GenerateChapters()) {
    before.Restore();
    const std::string message = "the chapters could not be built from the title data";
    engine::Debug::LogError("TitleData: " + message + "; the title data is not loaded and nothing of it applies");
    throw TitleDataError(message);
  }
  // Reached only after the chapters were built; the failing paths throw first and leave the flag
  // as it was.
  loaded = true;
}

// Applies the variants named for the given segments. Unknown segments and missing variants are
// skipped quietly, and one that does not parse drops them all, with a log line but no exception.
void TitleData::SetABTest(const std::vector<std::string>& segments) {
  std::vector<Change> variants;
  try {
    for (const std::string& segment : segments) {
      const auto found = segmentsTitleDataKeys.find(segment);
      if (found == segmentsTitleDataKeys.end()) continue;
      // Only accounts created at or after the segment's time take part: with a time of 1000, an
      // account from 999 is skipped and one from 1000 is included.
      if (ProfileSession::creationTime < found->second.time) continue;
      for (const auto& name : found->second.key) {
        if (!name || name->empty()) continue;
        const auto variant = TitleData::ABTestData.find(*name);
        if (variant == TitleData::ABTestData.end()) continue;
        // Collected first and applied after the loops, because a variant may replace the segment
        // map that is being read here.
        variants.push_back(Parse(*variant, true));
      }
    }
  } catch (const TitleDataError& error) {
    engine::Debug::LogError(std::string("TitleData: test variant ") + error.what() + "; no test variant is applied");
    return;
  }
  if (variants.empty()) return;
  ApplyAll(variants);
  (void)GenerateChapters();  // a failure is logged and keeps the chapters as they were
}

// Returns the highest index whose threshold is reached, searching from the top: with 0, 100, 250,
// an xp of 180 gives 1 and 250 gives 2. An empty table or an xp below every threshold gives 0.
int TitleData::GetLevel(std::int64_t xp) {
  for (std::size_t n = levelTable.size(); n-- > 0;) {
    if (levelTable[n] <= xp) return static_cast<int>(n);
  }
  return 0;
}

void TitleData::Awake() {
  if (!Wake()) return;
  // SetTitleData selects table entries by this text and skips them all while it is empty, so it
  // must be set before the reply is processed.
  version = "_" + std::to_string(Const::backendVersion);
}

// Restores the tables and the version but leaves the asset manager's overrides and chapters alone.
void TitleData::ResetForTests() {
  loaded = false;
  version = "_" + std::to_string(Const::backendVersion);
  pullFrequency = 50.f;
  scriptVersion = -1;
  rewardedVideoData = {};
  levelTable = {0, 1, 2, 3, 4};
  energyData = {};
  skillsData = {};
  upgradesData = {};
  cratesData = {};
  timeRewardData = {};
  progressRewards = {};
  xpPerChapter = std::vector<int>(9, 0);
  segmentsTitleDataKeys.clear();
  TitleData::ABTestData.clear();
}
