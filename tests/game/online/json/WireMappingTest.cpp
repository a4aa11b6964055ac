/*
 * Pins down which JSON values the wire structs accept and how a refusal is reported. Small literal
 * objects go through Parse, while wrong values are mostly patched into a copy of the full profile
 * fixture and read with FromJson. A refused value surfaces as a WireError carrying the path to the
 * value and a reason, which CatchWireError hands back for checking. Null is a case of its own: it
 * counts as absent for an object's member but can be an error inside an array.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game/online/json/ItemCustomData.h"
#include "game/online/json/PlayerProfile.h"
#include "game/online/json/ScriptReplies.h"
#include "game/online/json/SkillsData.h"
#include "game/online/json/WireRecords.h"
#include "tests/game/online/json/WireTestSupport.h"

namespace {

using namespace Ferrovane::Json;
using nlohmann::json;
using wire_test::CatchWireError;
using wire_test::FixtureJson;

// What counts is the value, not the spelling: 5.0 and 1e3 are whole numbers and are accepted, and
// -0.0 reads as 0. HC stands for the 32-bit fields and armor for the 64-bit ones, each tried at
// both ends of its range.
TEST(WireMappingTest, IntegersAcceptExactValuesWithinTheirWidth) {
  struct Case {
    const char* text;
    std::int64_t value;
  };
  const Case ints[] = {
      {"2147483647", 2147483647}, {"-2147483648", -2147483648LL}, {"0", 0}, {"5.0", 5}, {"1e3", 1000}, {"-0.0", 0},
  };
  for (const Case& c : ints) {
    const auto currency = Parse<CurrencyResponse>(std::string(R"({"HC": )") + c.text + "}");
    EXPECT_EQ(currency.HC, c.value) << c.text;
  }
  // 4294967296 is 2^32, which would turn into 0 if it passed through 32 bits on the way.
  const Case longs[] = {{"9223372036854775807", INT64_MAX},
                        {"-9223372036854775808", INT64_MIN},
                        {"4294967296", 4294967296LL},
                        {"1718035200123", 1718035200123LL},
                        {"1e15", 1000000000000000LL}};
  for (const Case& c : longs) {
    const auto blueprints = Parse<Blueprints>(std::string(R"({"armor": )") + c.text + "}");
    EXPECT_EQ(blueprints.armor, c.value) << c.text;
  }
}

TEST(WireMappingTest, FloatsAcceptAnyFiniteNumber) {
  // A whole number is fine for a float field. Both values are exact in binary (-0.375 is -3/8), so
  // they can be compared without a tolerance.
  const auto weapon = Parse<WeaponData>(R"({"attack_bonus": 2, "firerate_bonus": -0.375})");
  EXPECT_EQ(weapon.attack_bonus, 2.0f);
  EXPECT_EQ(weapon.firerate_bonus, -0.375f);
}

// A copy of the full profile fixture with one value replaced.
json PatchedProfile(const std::string& pointer, const json& replacement) {
  json profile = FixtureJson("getAllUserData.json");
  // The pointer must name a value the fixture has: on a non-const json, operator[] creates a
  // missing member instead of failing, and the case would then test an unknown key.
  profile[json::json_pointer(pointer)] = replacement;
  return profile;
}

TEST(WireMappingTest, WrongValuesAreRejectedWithTheirPath) {
  struct Case {
    std::function<void()> parse;
    const char* path;
    const char* reason;
  };
  // Returns a closure, so nothing is parsed while the table is built and the error is thrown
  // inside CatchWireError. The captured pointers refer to string literals, which stay valid until
  // then.
  auto profileWith = [](const char* pointer, const char* replacement) {
    return [=] { FromJson<PlayerProfile>(PatchedProfile(pointer, json::parse(replacement))); };
  };
  // The range cases sit just outside the limits: 2147483648 is one past the 32-bit maximum and
  // 9223372036854775808 one past the 64-bit one. 1e19 makes the same check for a number written
  // with an exponent, and 1e39 exceeds the largest float, about 3.4e38. Nothing is converted
  // between types: "100" is not a number, true is not 1, and 1 is not true. Array positions in a
  // path count from 0.
  const Case cases[] = {
      {profileWith("/SC", R"("100")"), "PlayerProfile.SC", "expected a 32-bit integer, got string"},
      {profileWith("/HC", "2147483648"), "PlayerProfile.HC", "out of range for a 32-bit integer"},
      {profileWith("/HC", "-2147483649"), "PlayerProfile.HC", "out of range for a 32-bit integer"},
      {profileWith("/GK", "true"), "PlayerProfile.GK", "expected a 32-bit integer, got boolean"},
      {profileWith("/xp", "12.5"), "PlayerProfile.xp", "got the fraction 12.5"},
      {profileWith("/time", R"("1718035200123")"), "PlayerProfile.time", "expected a 64-bit integer, got string"},
      {profileWith("/time", "9223372036854775808"), "PlayerProfile.time", "out of range for a 64-bit integer"},
      {profileWith("/time", "1e19"), "PlayerProfile.time", "out of range for a 64-bit integer"},
      {profileWith("/name", "{}"), "PlayerProfile.name", "expected a string, got object"},
      {profileWith("/items", "{}"), "PlayerProfile.items", "expected an array, got object"},
      {profileWith("/items/2/rarity", R"("rare")"), "PlayerProfile.items[2].rarity", "got string"},
      {profileWith("/items/1", "7"), "PlayerProfile.items[1]", "expected an object, got number"},
      {profileWith("/energyData", "[]"), "PlayerProfile.energyData", "expected an object, got array"},
      {profileWith("/skills/1", "null"), "PlayerProfile.skills[1]", "expected a 32-bit integer, got null"},
      {profileWith("/equippedItems/0", "7"), "PlayerProfile.equippedItems[0]", "expected a string or null"},
      {profileWith("/segments/0", "null"), "PlayerProfile.segments[0]", "expected a string, got null"},
      {profileWith("/security/key", "5"), "PlayerProfile.security.key", "expected a string, got number"},
      {profileWith("/timeReward/startTime", "[1]"), "PlayerProfile.timeReward.startTime", "got array"},
      {[] { Parse<EnterGameResponse>(R"({"success": 1})"); }, "EnterGameResponse.success",
       "expected true or false, got number"},
      {[] { Parse<GameOverResponse>(R"({"error": 5})"); }, "GameOverResponse.error", "expected a string or null"},
      {[] { Parse<GameOverResponse>(R"({"newStats": {"xp": [1]}})"); }, "GameOverResponse.newStats.xp",
       "got array"},
      {[] { Parse<SkillsData>(R"({"stats": [{"values": [1, "2"]}]})"); }, "SkillsData.stats[0].values[1]",
       "got string"},
      {[] { Parse<WeaponData>(R"({"attack_bonus": "0.5"})"); }, "WeaponData.attack_bonus",
       "expected a number, got string"},
      {[] { Parse<WeaponData>(R"({"attack_bonus": 1e39})"); }, "WeaponData.attack_bonus", "out of range for a float"},
  };
  for (const Case& c : cases) {
    const WireError error = CatchWireError(c.parse);
    // The path must match exactly, while the reason need only contain the given words, so its
    // wording may grow around them. what() has to include the path too.
    EXPECT_EQ(error.path(), c.path);
    EXPECT_NE(error.reason().find(c.reason), std::string::npos) << c.path << ": " << error.reason();
    EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
  }
}

TEST(WireMappingTest, TextThatIsNotOneObjectIsRejected) {
  // Covers empty and truncated text, a trailing comma, roots that are not objects, and a second
  // object after the first. No member has been reached in these cases, so the path is the bare
  // type name.
  const char* texts[] = {"", "{", R"({"SC": 1,})", "[]", "null", "42", R"("profile")", "{} {}"};
  for (const char* text : texts) {
    const WireError error = CatchWireError([&] { Parse<PlayerProfile>(text); });
    EXPECT_EQ(error.path(), "PlayerProfile") << text;
    EXPECT_FALSE(error.reason().empty()) << text;
  }
}

TEST(WireMappingTest, NullMembersReadAsAbsent) {
  // Null gives a member its zero value whether it is text, a number, an object or a list, and
  // "revives" is still read beside a null "key". This differs from null as an array element, which
  // the table above rejects for skills and segments.
  const auto profile = Parse<PlayerProfile>(
      R"({"name": null, "SC": null, "energyData": null, "items": null, "security": {"key": null, "revives": 2}})");
  EXPECT_EQ(profile.name, "");
  EXPECT_EQ(profile.SC, 0);
  EXPECT_EQ(profile.energyData, EnergyData{});
  EXPECT_TRUE(profile.items.empty());
  EXPECT_EQ(profile.security.key, "");
  EXPECT_EQ(profile.security.revives, 2);
}

}  // namespace
