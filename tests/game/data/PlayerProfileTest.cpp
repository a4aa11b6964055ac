/*
 * Checks the static PlayerProfile: SetData copies a server profile into it and mends what does not
 * fit, the update methods change single parts later, and the getters derive levels, skill values
 * and chapters from it. Several results also depend on other shared state, namely the TitleData
 * tables, the stored preferences and the server time in ProfileSession, so a test sets these
 * before it asks. Most tests start from ProfileFixture, whose four items and six slots are the
 * ground for the expected ids and counts.
 */
#include "game/data/PlayerProfile.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/PlayerProfileStats.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/utils/RandomNumberGenerator.h"
#include "tests/game/data/PlayerProfileTestSupport.h"

namespace {

namespace Json = Ferrovane::Json;
using engine::PlayerPrefs;
using profile_test::ProfileFixture;

class PlayerProfileTest : public profile_test::ProfileStateTest {};

TEST_F(PlayerProfileTest, SetDataFillsEveryFieldFromTheRecordedProfile) {
  // The fixture's xp of 48210 lies between the entries 40000 and 60000, so the level is 2, the
  // index of the last entry reached.
  TitleData::levelTable = {0, 10000, 40000, 60000};
  PlayerProfile::SetData(ProfileFixture());

  EXPECT_TRUE(PlayerProfile::loaded);
  EXPECT_EQ(PlayerProfile::hc, 1450);
  EXPECT_EQ(PlayerProfile::sc, 98250);
  EXPECT_EQ(PlayerProfile::goldenKey, 2);
  EXPECT_EQ(PlayerProfile::silverKey, 7);
  EXPECT_EQ(PlayerProfile::name, "Rustclaw");
  EXPECT_EQ(PlayerProfile::country, "PT");
  EXPECT_EQ(PlayerProfile::id, "") << "the login sets the id, not the profile";
  EXPECT_EQ(PlayerProfile::xp, 48210);
  EXPECT_EQ(PlayerProfile::level(), 2);

  const auto& energy = PlayerProfile::energyData;
  EXPECT_EQ(energy.energyTime, 1718034900000);
  EXPECT_EQ(energy.energy, 17);
  EXPECT_EQ(energy.maxEnergy, 20);
  EXPECT_EQ(energy.rechargeDuration, 360000);
  const auto& videos = PlayerProfile::rewaredVideoData;
  EXPECT_EQ(videos.energyCount, 3);
  EXPECT_EQ(videos.energyResetTime, 1718064000000);
  EXPECT_EQ(videos.lastVideoTime, 1718031600456);
  EXPECT_EQ(videos.silverCrateResetTime, 1718038800000);
  EXPECT_EQ(videos.goldenCrateResetTime, 1718121600000);

  EXPECT_EQ(PlayerProfile::skills, (std::vector<int>{2, 0, -1, 4, -1, 1}));
  // 4294967301 is 2^32 + 5: held in 32 bits it would come out as 5, so the counts must stay 64
  // bits wide.
  EXPECT_EQ(PlayerProfile::blueprints, (Json::Blueprints{12, 4294967301, 0, 33}));
  ASSERT_EQ(PlayerProfile::items.size(), 4u);
  const std::vector<EquipType> kinds{EquipType::Weapon, EquipType::Armor, EquipType::Tech, EquipType::Drone};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(PlayerProfile::items[i].type, kinds[i]) << i;
    // Items that arrive with the profile are not new; only one added later by UpdateItemData is.
    EXPECT_FALSE(PlayerProfile::items[i].isNew) << i;
  }
  const auto& tech = PlayerProfile::items[2];
  EXPECT_EQ(tech.rarity, 5);
  EXPECT_EQ(tech.level, 41);
  EXPECT_EQ(tech.id, "tech_targeting");
  EXPECT_EQ(tech.instanceId, "A10F6E23");

  // An absent slot and an empty text are different values, and the load must keep them apart.
  const std::vector<Json::NullableText> slots{"A10F6E21", "A10F6E22", std::nullopt, "A10F6E23", "", std::nullopt};
  EXPECT_EQ(PlayerProfile::equippedItems, slots);
  EXPECT_EQ(PlayerProfile::timeReward, (Json::TimeReward{1718020000000, 3000000123}));
  EXPECT_EQ(PlayerProfile::chapterRewards, (std::vector<Json::PlayerChapterReward>{{0, 2}, {1, 0}}));
  EXPECT_EQ(PlayerProfile::stage, 27);
  EXPECT_EQ(PlayerProfile::chapter, 1);

  ASSERT_TRUE(PlayerProfile::gameSecurity.has_value());
  auto& security = *PlayerProfile::gameSecurity;
  EXPECT_EQ(security.time, 1718035199000);
  EXPECT_EQ(security.key, "k7Qz3rT0");
  EXPECT_EQ(security.iterations, 12);
  EXPECT_EQ(security.revives, 1);
  // The seed is one above the largest int, so it must not be narrowed on the way. Equal draws from
  // a fresh generator show both that the seed arrived and that loading used up no draw.
  Ferrovane::Utils::RandomNumberGenerator expected(2147483648);
  for (int draw = 0; draw < 3; ++draw) EXPECT_EQ(security.random.NextInt(), expected.NextInt()) << draw;

  EXPECT_EQ(ProfileSession::backendTimestamp(), 1718035200123);
  EXPECT_EQ(ProfileSession::playerSegments, (std::vector<std::string>{"all_players", "payers_b"}));
}

TEST_F(PlayerProfileTest, SetDataReplacesTheRunSecurityAndItsGenerator) {
  auto profile = ProfileFixture();
  PlayerProfile::SetData(profile);
  // Moves the first generator on by one draw, so keeping it, or only its position, would show in
  // the comparison below.
  PlayerProfile::gameSecurity->random.NextInt();
  profile.security.randomSeed = 99;
  profile.security.key = "second";
  PlayerProfile::SetData(profile);
  Ferrovane::Utils::RandomNumberGenerator expected(99);
  EXPECT_EQ(PlayerProfile::gameSecurity->key, "second");
  EXPECT_EQ(PlayerProfile::gameSecurity->random.NextInt(), expected.NextInt());
}

// The levels before and after an update, and the index UpdateSkills must return: the highest one
// that changed, or -1 for no change.
struct SkillUpdateCase {
  std::vector<int> before;
  std::vector<int> after;
  int changed;
};

TEST_F(PlayerProfileTest, UpdateSkillsReportsTheLastChangedSkill) {
  // In the third case skills 0 and 2 both change and 2 is reported. In the fourth the added level
  // 5 at index 2 counts, while the added 0 at index 3 does not.
  const std::vector<SkillUpdateCase> cases = {
      {{0, 0, -1}, {0, 1, -1}, 1},
      {{0, 1, -1}, {0, 1, -1}, -1},
      {{0, 0, -1}, {3, 0, 2}, 2},
      // A longer list: the added skills are new, the whole list is taken.
      {{0, 0}, {0, 0, 5, 0}, 2},
      // A shorter list drops the levels it no longer holds.
      {{1, 2, 3, 4}, {1, 2}, -1},
  };
  for (const auto& [before, after, changed] : cases) {
    // The first update only sets the starting levels, so its result is ignored.
    PlayerProfile::skills.clear();
    PlayerProfile::UpdateSkills(before);
    EXPECT_EQ(PlayerProfile::UpdateSkills(after), changed) << testing::PrintToString(after);
    EXPECT_EQ(PlayerProfile::skills, after);
  }
}

TEST_F(PlayerProfileTest, ShorterSkillListLeavesNoStaleLevel) {
  PlayerProfile::SetData(ProfileFixture());
  ASSERT_EQ(PlayerProfile::GetSkillLevel(SkillType::Athletic), -1);
  PlayerProfile::UpdateSkills({1, 1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::Initial_Powerup), 1);
  PlayerProfile::UpdateSkills({0, 0, 0});
  // With three entries left this skill lies past the end of the list, and a missing entry reads as
  // -1, the same as never bought.
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::Initial_Powerup), -1);
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::Healer), 0);
  // A stored level counts from 0, so each skill adds its level plus one: three skills at level 0
  // make 3.
  EXPECT_EQ(PlayerProfile::GetTotalSkills(), 3);
}

TEST_F(PlayerProfileTest, SkillLevelsAndValuesFollowTheTitleTable) {
  // One row per skill and one column per level, so a skill's value is found by its position first
  // and its level second.
  TitleData::skillsData.stats = {{10, 20, 30, 40, 50}, {5, 6}, {7}};
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::Vitality), -1) << "not loaded";
  PlayerProfile::skills = {2, -1, 0};
  // The levels are in place but the loaded flag is not, so the getters must still answer as if
  // there were none.
  EXPECT_EQ(PlayerProfile::GetSkillValue(SkillType::Vitality), 0) << "not loaded";

  PlayerProfile::loaded = true;
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::Vitality), 2);
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::None), -1);
  // This skill's position is beyond the three levels set above, which must give -1 and not read
  // past the list.
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::Benefits), -1);
  // Row 0, level 2 of the table gives 30.
  EXPECT_EQ(PlayerProfile::GetSkillValue(SkillType::Vitality), 30);
  EXPECT_EQ(PlayerProfile::GetSkillValue(SkillType::Lethal), 0) << "never bought";
  EXPECT_EQ(PlayerProfile::GetSkillValue(SkillType::Healer), 7);
  // (2 + 1) + (-1 + 1) + (0 + 1) = 4, so a skill never bought adds nothing.
  EXPECT_EQ(PlayerProfile::GetTotalSkills(), 4);
}

// Levels from the server can be anything an int holds: the count of levels bought saturates
// instead of overflowing, and the skill shop then offers nothing more.
TEST_F(PlayerProfileTest, SkillLevelsBeyondReasonSaturateTheCountBought) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Five entries let five levels be bought, so a total from 0 to 4 leaves something to buy; a
  // negative total does not.
  TitleData::skillsData.levelRequirement = {0, 0, 0, 0, 0};
  // The sum must be made in a wider type and cut only at the end. For the largest and smallest int
  // it is 2147483648 - 2147483647 = 1; cutting after each step would give 0.
  const std::vector<std::pair<std::vector<int>, int>> cases = {
      {{2, 0, kMax, 1}, kMax},
      {{kMax, kMax}, kMax},
      {{kMin, kMin}, kMin},
      {{kMax, kMin}, 1},
      {{-1, -1}, 0},
  };
  for (const auto& [levels, total] : cases) {
    auto profile = ProfileFixture();
    profile.skills = levels;
    PlayerProfile::SetData(profile);
    EXPECT_EQ(PlayerProfile::GetTotalSkills(), total) << testing::PrintToString(levels);
    EXPECT_EQ(PlayerProfileStats::CanBuySkill(), total >= 0 && total < 5) << testing::PrintToString(levels);
  }
}

TEST_F(PlayerProfileTest, ItemUpdatesAddNewItemsAndRaiseTheBadge) {
  PlayerProfile::SetData(ProfileFixture());

  // The instance id is already known, so only rarity and level are taken. The other id and kind
  // are passed to show that they are ignored.
  PlayerProfile::UpdateItemData("A10F6E21", "other_id", "drone", 4, 12);
  const auto known = PlayerProfile::GetItemData("A10F6E21");
  EXPECT_EQ(known.rarity, 4);
  EXPECT_EQ(known.level, 12);
  EXPECT_EQ(known.type, EquipType::Weapon);
  EXPECT_EQ(known.id, "weapon_gatling");
  EXPECT_FALSE(known.isNew);
  // No alert manager is live until something is published, so null means that updating a known
  // item raised no badge.
  EXPECT_EQ(AlertManager::Live(), nullptr) << "nothing published";

  // An unknown instance id adds an item, here with all the given values, marks it as new and
  // publishes the alert.
  PlayerProfile::UpdateItemData("B0000001", "drone_scout", "drone", 1, 0);
  const auto added = PlayerProfile::GetItemData("B0000001");
  EXPECT_EQ(added.type, EquipType::Drone);
  EXPECT_EQ(added.id, "drone_scout");
  EXPECT_EQ(added.rarity, 1);
  EXPECT_TRUE(added.isNew);
  ASSERT_NE(AlertManager::Live(), nullptr);
  EXPECT_TRUE(AlertManager::Live()->GetAlert(AlertType::hasNewItem));
  EXPECT_EQ(PlayerProfile::items.size(), 5u);

  PlayerProfile::ResetNewItems();
  EXPECT_FALSE(PlayerProfile::GetItemData("B0000001").isNew);
}

TEST_F(PlayerProfileTest, RevokedItemLeavesItsSlotEmpty) {
  PlayerProfile::SetData(ProfileFixture());
  ASSERT_TRUE(PlayerProfile::IsItemEquipped("A10F6E23"));
  ASSERT_TRUE(PlayerProfile::GetItemData("A10F6E23").Equipped());

  PlayerProfile::RevokeItem("A10F6E23");
  EXPECT_FALSE(PlayerProfile::IsItemEquipped("A10F6E23"));
  // The slot is cleared in place and not erased, since a slot's meaning is its position and the
  // later ones must not move up.
  EXPECT_FALSE(PlayerProfile::equippedItems[3].has_value());
  EXPECT_EQ(PlayerProfile::items.size(), 3u);
  // Looking up an id that is gone gives a blank item instead of an error, so callers can tell by
  // the empty id.
  EXPECT_EQ(PlayerProfile::GetItemData("A10F6E23").id, "");
  // An empty slot ("" in slot 4) is no item.
  EXPECT_FALSE(PlayerProfile::IsItemEquipped(""));

  const auto none = PlayerProfile::GetItemData("nope");
  EXPECT_EQ(none.instanceId, "");
  EXPECT_EQ(none.rarity, 0);
  EXPECT_EQ(none.level, 0);
  EXPECT_FALSE(none.isNew);
}

TEST_F(PlayerProfileTest, TheLoadKeepsSixSlotsAndLeavesOutWhatTheTablesCannotShow) {
  // The slot list as sent, an optional bad rarity, and the list expected after loading.
  struct Case {
    const char* what;
    std::vector<Json::NullableText> sent;
    int badRarity;  // given to the armor "A10F6E22"; 0 keeps it
    std::vector<Json::NullableText> kept;
  };
  // Short lists are filled up to six slots and long ones cut after six. An id with no owned item
  // becomes an absent slot, while an empty text stays as it is. Rarity 5 occurs in the fixture and
  // is kept, but 6 and -1 are not.
  const Case cases[] = {
      {"too short", {"A10F6E21", "A10F6E22"}, 0, {"A10F6E21", "A10F6E22", {}, {}, {}, {}}},
      {"too long", {"A10F6E21", {}, {}, {}, {}, {}, "A10F6E24"}, 0, {"A10F6E21", {}, {}, {}, {}, {}}},
      {"empty", {}, 0, {{}, {}, {}, {}, {}, {}}},
      {"an item not owned", {"A10F6E21", "nope", {}, {}, "", {}}, 0, {"A10F6E21", {}, {}, {}, "", {}}},
      {"a rarity past the tables", {"A10F6E21", "A10F6E22", {}, {}, {}, {}}, 6, {"A10F6E21", {}, {}, {}, {}, {}}},
      {"a negative rarity", {"A10F6E21", "A10F6E22", {}, {}, {}, {}}, -1, {"A10F6E21", {}, {}, {}, {}, {}}},
  };
  for (const Case& c : cases) {
    auto profile = ProfileFixture();
    profile.equippedItems = c.sent;
    if (c.badRarity != 0) profile.items[1].rarity = c.badRarity;
    engine::LogCapture log;
    PlayerProfile::SetData(profile);
    EXPECT_EQ(PlayerProfile::equippedItems, c.kept) << c.what;
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0) << c.what;
    // A bad rarity removes the item itself, leaving three of four, and its slot is emptied as a
    // result. A mended slot list alone removes no item.
    EXPECT_EQ(PlayerProfile::items.size(), c.badRarity != 0 ? 3u : 4u) << c.what;
    EXPECT_EQ(PlayerProfile::GetItemData("A10F6E22").id.empty(), c.badRarity != 0) << c.what;
  }
  // The fixture's own list is six long and names owned items: nothing to mend, nothing logged.
  engine::LogCapture log;
  PlayerProfile::SetData(ProfileFixture());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PlayerProfileTest, BlueprintsByEquipmentKind) {
  // The counts are held in the order armor, weapon, tech, drone, which is not the order of the
  // fixture's items. Other kinds have no blueprints and give 0.
  PlayerProfile::blueprints = {1, 2, 3, 4};
  const std::vector<std::pair<EquipType, std::int64_t>> cases = {
      {EquipType::Armor, 1}, {EquipType::Weapon, 2},    {EquipType::Tech, 3},
      {EquipType::Drone, 4}, {EquipType::Blueprint, 0}, {EquipType::None, 0}};
  for (const auto& [kind, count] : cases) EXPECT_EQ(PlayerProfile::GetBlueprint(kind), count);
}

// An absent stored value means that the key is missing from the preferences, which is not the same
// as a stored 0.
struct ChapterCase {
  const char* what;
  std::optional<int> stored;
  int highest;
  int expected;
};

TEST_F(PlayerProfileTest, CurrentChapterNeverPassesTheHighestReached) {
  const std::vector<ChapterCase> cases = {
      {"no stored chapter", std::nullopt, 3, 3},
      {"stored below", 1, 3, 1},
      {"stored above", 5, 3, 3},
      {"stored negative", -4, 3, 0},
  };
  for (const auto& [what, stored, highest, expected] : cases) {
    // -1 marks the chapter as not yet read. Without this the value kept from the previous case
    // would be returned and the new preference never looked at.
    PlayerProfile::_currentChapterOverride = -1;
    PlayerPrefs::DeleteAll();
    if (stored) PlayerPrefs::SetInt("currentChapter", *stored);
    PlayerProfile::chapter = highest;
    EXPECT_EQ(PlayerProfile::currentChapter(), expected) << what;
    // Raising the limit afterwards must not change the answer: with 5 stored and 3 reached the
    // result is 3, and it stays 3 when the limit becomes 5.
    PlayerProfile::chapter = highest + 2;
    EXPECT_EQ(PlayerProfile::currentChapter(), expected) << what << ": read once, then kept";
  }
}

TEST_F(PlayerProfileTest, WritingTheCurrentChapterStoresAndSavesIt) {
  PlayerProfile::chapter = 3;
  PlayerProfile::set_currentChapter(2);
  EXPECT_EQ(PlayerProfile::currentChapter(), 2);
  // 7 is above the highest chapter, so it is cut to 3, and the cut value is what gets stored.
  PlayerProfile::set_currentChapter(7);
  EXPECT_EQ(PlayerProfile::currentChapter(), 3);
  ReloadPrefs();
  // The fallback of -1 would show that the key never reached the disk.
  EXPECT_EQ(PlayerPrefs::GetInt("currentChapter", -1), 3);
}

TEST_F(PlayerProfileTest, EnergyUpdateIgnoresTheEmptyRecord) {
  PlayerProfile::EnergyData energy(Json::EnergyData{100, 4, 20, 360000});
  EXPECT_FALSE(energy.IsFull());
  // A default record carries no energy state, so taking it over would wipe the known values; the
  // update has to skip it.
  energy.Update(Json::EnergyData{});
  EXPECT_EQ(energy.energyTime, 100);
  EXPECT_EQ(energy.energy, 4);
  EXPECT_EQ(energy.maxEnergy, 20);
  energy.Update(Json::EnergyData{200, 20, 20, 1000});
  EXPECT_EQ(energy.energyTime, 200);
  EXPECT_EQ(energy.rechargeDuration, 1000);
  EXPECT_TRUE(energy.IsFull());
}

TEST_F(PlayerProfileTest, RemainingEnergyVideosFollowTheServerClock) {
  TitleData::rewardedVideoData.energyDailyCap = 6;
  PlayerProfile::RewardedVideoData videos;
  // This is the number of videos left, not the number watched: before the reset time the answer is
  // 1, not 6 - 1.
  videos.energyCount = 1;
  videos.energyResetTime = 10'500;

  ProfileSession::set_backendTimestamp(10'000);
  EXPECT_EQ(videos.GetRemainingCount("energy"), 1);
  // A kind other than energy has no count here and gives 0.
  EXPECT_EQ(videos.GetRemainingCount("crate"), 0);
  // Engine time drives the server clock: half a second adds 500 ms and lands exactly on the reset
  // time, which still counts as before the reset.
  engine::Engine::Step(0.5f);
  EXPECT_EQ(ProfileSession::backendTimestamp(), 10'500);
  EXPECT_EQ(videos.GetRemainingCount("energy"), 1) << "up to the reset time itself";
  engine::Engine::Step(0.1f);
  EXPECT_EQ(ProfileSession::backendTimestamp(), 10'600);
  // 100 ms past the reset the stored count no longer matters and the full daily cap is available
  // again.
  EXPECT_EQ(videos.GetRemainingCount("energy"), 6);
}

}  // namespace
