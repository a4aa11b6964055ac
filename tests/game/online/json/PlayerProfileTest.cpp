/*
 * Checks the mapping between the profile JSON and the PlayerProfile structs in both directions.
 * Every test starts from one fixture reply, held as raw text and as the parsed profile. The tests
 * compare the fields with literals, write the profile back, or edit a JSON copy and parse that
 * again. The edited copies show what a reply may add or leave out without disturbing the other
 * fields.
 */
#include "game/online/json/PlayerProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/online/json/WireTestSupport.h"

namespace {

using namespace Ferrovane::Json;
using nlohmann::json;
using wire_test::FixtureJson;
using wire_test::ReadFixture;

class WireProfileTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so text must stay above profile, which is parsed from
  // it.
  const std::string text = ReadFixture("getAllUserData.json");
  const PlayerProfile profile = Parse<PlayerProfile>(text);
};

TEST_F(WireProfileTest, FixtureFillsEveryField) {
  EXPECT_EQ(profile.id, "5F1A9C03B7E2D448");
  EXPECT_EQ(profile.name, "Rustclaw");
  EXPECT_EQ(profile.country, "PT");
  EXPECT_EQ(profile.HC, 1450);
  EXPECT_EQ(profile.SC, 98250);
  EXPECT_EQ(profile.GK, 2);
  EXPECT_EQ(profile.SK, 7);
  EXPECT_EQ(profile.time, 1718035200123);
  EXPECT_EQ(profile.xp, 48210);
  EXPECT_EQ(profile.rewardedVideoData,
            (RewardedVideoData{3, 1718064000000, 1718031600456, 1718038800000, 1718121600000}));
  EXPECT_EQ(profile.energyData, (EnergyData{1718034900000, 17, 20, 360000}));
  EXPECT_EQ(profile.skills, (std::vector<int>{2, 0, -1, 4, -1, 1}));
  // 4294967301 is 2^32 + 5; a field cut to 32 bits would read 5.
  EXPECT_EQ(profile.blueprints, (Blueprints{12, 4294967301, 0, 33}));
  EXPECT_EQ(profile.items, (std::vector<PlayerItem>{
                               {"weapon", 2, 9, "weapon_gatling", "A10F6E21"},
                               {"armor", 0, 0, "armor_plate", "A10F6E22"},
                               {"tech", 5, 41, "tech_targeting", "A10F6E23"},
                               {"drone", 1, 3, "drone_scout", "A10F6E24"},
                           }));
  // Slots have three distinct states: an item id, null for nullopt, and the empty text. Position
  // matters, so nulls must not be dropped.
  const std::vector<NullableText> slots{"A10F6E21", "A10F6E22", std::nullopt, "A10F6E23", "", std::nullopt};
  EXPECT_EQ(profile.equippedItems, slots);
  EXPECT_EQ(profile.timeReward, (TimeReward{1718020000000, 3000000123}));
  EXPECT_EQ(profile.chapterRewards, (std::vector<PlayerChapterReward>{{0, 2}, {1, 0}}));
  EXPECT_EQ(profile.stage, 27);
  EXPECT_EQ(profile.chapter, 1);
  EXPECT_EQ(profile.segments, (std::vector<std::string>{"all_players", "payers_b"}));
  // 2147483648 is one more than a signed 32-bit integer holds, so that member has to be read as 64
  // bits.
  EXPECT_EQ(profile.security, (GameSecurity{1718035199000, "k7Qz3rT0", 12, 2147483648, 1}));
}

TEST_F(WireProfileTest, WritesBackTheSameJson) {
  const json written = ToJson(profile);
  // Compares parsed values rather than text, so key order and spacing do not count, but a key
  // missing from the output or added to it fails.
  EXPECT_EQ(written, json::parse(text));
  // Empty slots stay null, distinct from the empty text.
  EXPECT_TRUE(written["equippedItems"][2].is_null());
  EXPECT_EQ(written["equippedItems"][4], "");
  EXPECT_EQ(Parse<PlayerProfile>(written.dump()), profile);
}

TEST_F(WireProfileTest, UnknownKeysAreIgnoredAtEveryLevel) {
  json extended = json::parse(text);
  // A near miss of the real "rewardedVideoData", which is still present and must win. The added
  // values differ in type (object, array, text, boolean, null), since an unknown key is skipped
  // whatever it holds.
  extended["rewaredVideoData"] = {{"energyCount", 99}};
  extended["level"] = {1, 2, 3};
  extended["energyData"]["nextEnergy"] = "soon";
  extended["items"][0]["isNew"] = true;
  extended["security"]["hash"] = nullptr;
  EXPECT_EQ(FromJson<PlayerProfile>(extended), profile);
}

TEST_F(WireProfileTest, AbsentKeysLeaveZeroValues) {
  json partial = json::parse(text);
  for (const char* key : {"HC", "time", "energyData", "skills", "equippedItems", "security"}) {
    partial.erase(key);
  }
  // Removes one key inside a nested object: startTime falls to 0 while its neighbour keeps
  // 3000000123, so defaults apply per member and not to the whole object.
  partial["timeReward"].erase("startTime");
  const PlayerProfile parsed = FromJson<PlayerProfile>(partial);
  EXPECT_EQ(parsed.HC, 0);
  EXPECT_EQ(parsed.time, 0);
  EXPECT_EQ(parsed.energyData, EnergyData{});
  EXPECT_TRUE(parsed.skills.empty());
  EXPECT_TRUE(parsed.equippedItems.empty());
  EXPECT_EQ(parsed.security, GameSecurity{});
  EXPECT_EQ(parsed.timeReward, (TimeReward{0, 3000000123}));
  // The rest is untouched.
  EXPECT_EQ(parsed.SC, profile.SC);
  EXPECT_EQ(parsed.items, profile.items);
}

}  // namespace
