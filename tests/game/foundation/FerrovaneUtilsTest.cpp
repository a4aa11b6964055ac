/*
 * Pins the exact output of static helpers for number and time text, digests, dictionary text, id
 * checks, angle and league arithmetic, child counts and lists. Inputs and expected results sit
 * mostly in tables, run either by parameterized suites or by a loop that prints the input when a
 * row fails. Two tests touch shared state: one swaps the global locale and puts the old one back,
 * the other builds engine objects and resets the engine before and after. The rest work on their
 * own values, so they can run in any order.
 */
#include "game/foundation/utils/Utils.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <limits>
#include <locale>
#include <string>

using Ferrovane::Utils::TimeSpan;
using Ferrovane::Utils::Utils;

namespace {

// Lengths in milliseconds, kept in 64 bits like the fields they fill; 100 * kHour + kMinute, for
// example, is 360,060,000.
constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;

struct DoubleCase {
  double number;
  const char* text;
};

class FormattedDouble : public testing::TestWithParam<DoubleCase> {};

TEST_P(FormattedDouble, GroupsThousandsAndKeepsTwoDecimals) {
  EXPECT_EQ(Utils::GetFormattedNumber(GetParam().number), GetParam().text);
}

// Two decimals are an upper limit: trailing zeros go, so 1234.5 stays "1,234.5". Rounding comes
// before grouping, which is why 999.995 gains a separator and becomes "1,000". A negative value
// that rounds to zero must also lose its sign, as -0.001 does. The double nearest 2.675 lies
// slightly below it, so rounding the binary value would give 2.67 instead of the expected 2.68.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormattedDouble,
    testing::Values(DoubleCase{0.0, "0"}, DoubleCase{12.0, "12"}, DoubleCase{999.0, "999"},
                    DoubleCase{1000.0, "1,000"}, DoubleCase{1234.5, "1,234.5"},
                    DoubleCase{1234567.891, "1,234,567.89"}, DoubleCase{-1234.5, "-1,234.5"},
                    DoubleCase{0.05, "0.05"}, DoubleCase{0.1 + 0.2, "0.3"},
                    // Halves go away from zero on the 15-digit value, not on the binary one.
                    DoubleCase{0.125, "0.13"}, DoubleCase{2.675, "2.68"}, DoubleCase{-2.675, "-2.68"},
                    DoubleCase{999.995, "1,000"}, DoubleCase{0.004, "0"}, DoubleCase{-0.001, "0"},
                    DoubleCase{1e20, "100,000,000,000,000,000,000"}, DoubleCase{1.5e-7, "0"}));

TEST(FormattedNumber, IntegersGroupThousandsWithoutDecimals) {
  EXPECT_EQ(Utils::GetFormattedNumber(0), "0");
  EXPECT_EQ(Utils::GetFormattedNumber(999), "999");
  EXPECT_EQ(Utils::GetFormattedNumber(1000), "1,000");
  EXPECT_EQ(Utils::GetFormattedNumber(-1234567), "-1,234,567");
  // The magnitude 2,147,483,648 does not fit in an int, so a helper that negates the value as an
  // int before printing digits would overflow here.
  EXPECT_EQ(Utils::GetFormattedNumber(std::numeric_limits<int>::min()), "-2,147,483,648");
  // Guards the unsigned path: squeezed through a 32-bit int, this value would print as -1.
  EXPECT_EQ(Utils::GetFormattedNumber(4294967295u), "4,294,967,295");
}

// Swaps separators the way many machine locales do.
struct SwappedSeparators : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The escape is one character with the value 3, meaning groups of three; the digit '3' would
  // mean groups of 51. The last size repeats, so one entry covers numbers of any length.
  std::string do_grouping() const override { return "\3"; }
};

TEST(FormattedNumber, IgnoresTheGlobalLocale) {
  // The new locale owns the facet and deletes it with its last reference, so nothing here frees
  // it. The call returns the locale that was in force, which is needed to undo the swap.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new SwappedSeparators));
  EXPECT_EQ(Utils::GetFormattedNumber(1234567.5), "1,234,567.5");
  EXPECT_EQ(Utils::GetFormattedNumber(1234567), "1,234,567");
  // A stream that picked up the swapped locale would write "1.234,5", so this shows that joining
  // also formats independently of it.
  EXPECT_EQ(Utils::JoinStringList(std::vector<double>{1234.5}, ';'), "1234.5");
  // The checks above use EXPECT, which carries on after a failure, so the old locale is restored
  // even when one of them fails. An ASSERT would return early and leave the swapped separators to
  // later tests.
  std::locale::global(previous);
}

// One duration with the text expected for each value of the seconds flag.
struct TimeCase {
  std::int64_t ms;
  const char* withoutSeconds;
  const char* withSeconds;
};

class FormatTime : public testing::TestWithParam<TimeCase> {};

TEST_P(FormatTime, PicksTheTwoLargestUnits) {
  EXPECT_EQ(Utils::FormatTime(GetParam().ms, false), GetParam().withoutSeconds);
  EXPECT_EQ(Utils::FormatTime(GetParam().ms, true), GetParam().withSeconds);
}

// The flag matters only below an hour: 61 seconds give "1m" or "1m 1s", while from kHour on both
// columns agree. Units are cut, not rounded, so one millisecond short of an hour is still "59m
// 59s". Without seconds the smallest text is "1m", even for zero and negative input; with seconds
// those give "0s".
INSTANTIATE_TEST_SUITE_P(
    Durations, FormatTime,
    testing::Values(TimeCase{59 * kSecond, "1m", "59s"},
                    TimeCase{kDay + kHour + kMinute + kSecond, "1d 1h", "1d 1h"},
                    TimeCase{-5, "1m", "0s"}, TimeCase{0, "1m", "0s"},
                    TimeCase{kMinute + kSecond, "1m", "1m 1s"}, TimeCase{2 * kMinute, "2m", "2m 0s"},
                    TimeCase{kHour - 1, "59m", "59m 59s"}, TimeCase{kHour, "1h 0m", "1h 0m"},
                    TimeCase{kDay - 1, "23h 59m", "23h 59m"}, TimeCase{2 * kDay + 5 * kHour, "2d 5h", "2d 5h"}));

struct ShortCase {
  std::int64_t ms;
  const char* text;
};

class FormatTimeSimple : public testing::TestWithParam<ShortCase> {};
TEST_P(FormatTimeSimple, GivesOneUnit) { EXPECT_EQ(Utils::FormatTimeSimple(GetParam().ms), GetParam().text); }
// The largest unit is cut down, never rounded up: 90 seconds stay "1m", and 3 days 20 hours stay
// "3d". Anything below a minute, including negative input, is raised to "1m".
INSTANTIATE_TEST_SUITE_P(Durations, FormatTimeSimple,
                         testing::Values(ShortCase{-100, "1m"}, ShortCase{0, "1m"}, ShortCase{90 * kSecond, "1m"},
                                         ShortCase{59 * kMinute, "59m"}, ShortCase{kHour, "1h"},
                                         ShortCase{kDay - 1, "23h"}, ShortCase{kDay, "1d"},
                                         ShortCase{3 * kDay + 20 * kHour, "3d"}));

class FormatWarTime : public testing::TestWithParam<ShortCase> {};
TEST_P(FormatWarTime, GivesPaddedHoursAndMinutes) { EXPECT_EQ(Utils::FormatWarTime(GetParam().ms), GetParam().text); }
// Padding to two digits starts once there are hours, so 5 h 7 min is "05h 07m" but half an hour is
// plain "30m". Two is a minimum width: 100 hours keep all three digits.
INSTANTIATE_TEST_SUITE_P(Durations, FormatWarTime,
                         testing::Values(ShortCase{0, "1m"}, ShortCase{30 * kMinute, "30m"},
                                         ShortCase{kHour, "01h 00m"}, ShortCase{5 * kHour + 7 * kMinute, "05h 07m"},
                                         // Whole hours run past a day.
                                         ShortCase{30 * kHour, "30h 00m"}, ShortCase{100 * kHour + kMinute, "100h 01m"},
                                         // Negative spans are not clamped but stay under an hour.
                                         ShortCase{-5 * kMinute, "1m"}, ShortCase{-2 * kHour, "1m"}));

// The input is in hours, not milliseconds. From 24 on, leftover hours are dropped, so 49 gives
// "2d"; zero and negative counts give an empty text instead of a minimum unit.
TEST(FormatTimeHours, GivesDaysOrHoursOrNothing) {
  const std::pair<int, const char*> cases[] = {{0, ""}, {-3, ""}, {1, "1h"}, {23, "23h"}, {24, "1d"}, {49, "2d"}};
  for (const auto& [hours, text] : cases) EXPECT_EQ(Utils::FormatTimeHours(hours), text) << hours;
}

struct SpanCase {
  TimeSpan span;
  const char* abbreviated;
  const char* full;
};

class FormattedTimeSpan : public testing::TestWithParam<SpanCase> {};

TEST_P(FormattedTimeSpan, JoinsEveryNonZeroUnit) {
  EXPECT_EQ(Utils::FormattedTimeSpan(GetParam().span, false), GetParam().abbreviated);
  EXPECT_EQ(Utils::FormattedTimeSpan(GetParam().span, true), GetParam().full);
}

// The TimeSpan arguments run days, hours, minutes, seconds. Zero units are left out even between
// others, so 1 h 0 min 5 s becomes "1h 5s". The space belongs to the unit before it rather than to
// a join, which is why ten minutes alone end in a space. A negative span gives the same empty text
// as a zero one.
INSTANTIATE_TEST_SUITE_P(Spans, FormattedTimeSpan,
                         testing::Values(SpanCase{TimeSpan(), "", ""},
                                         SpanCase{TimeSpan(0, 1, 0, 5), "1h 5s", "1 hrs 5 sec"},
                                         SpanCase{TimeSpan(2, 3, 4, 5), "2d 3h 4m 5s", "2 days 3 hrs 4 min 5 sec"},
                                         SpanCase{TimeSpan(0, 0, 10, 0), "10m ", "10 min "},
                                         SpanCase{TimeSpan::FromSeconds(-5), "", ""}));

// The fields are components, not totals: 1 h 2 min 3 s shows "02:03" and the hour is lost. A
// negative span carries the sign in both parts, as -65 seconds split into -1 minute and -5
// seconds, each padded to two digits after its sign.
TEST(GetFormattedTimeSpan, ShowsMinutesAndSecondsComponents) {
  EXPECT_EQ(Utils::GetFormattedTimeSpan(TimeSpan()), "00:00");
  EXPECT_EQ(Utils::GetFormattedTimeSpan(TimeSpan(0, 0, 1, 5)), "01:05");
  EXPECT_EQ(Utils::GetFormattedTimeSpan(TimeSpan(0, 1, 2, 3)), "02:03");
  EXPECT_EQ(Utils::GetFormattedTimeSpan(TimeSpan::FromSeconds(-65)), "-01:-05");
}

// The rows -1 and 6 sit just outside both ends of the range and must give an empty text, not an
// index past the names.
TEST(RarityString, NamesTheSixRaritiesAndNothingElse) {
  const std::pair<int, const char*> cases[] = {{-1, ""},  {0, "Common"},       {1, "Great"},     {2, "Rare"},
                                               {3, "Epic"}, {4, "Perfect Epic"}, {5, "Legendary"}, {6, ""}};
  for (const auto& [rarity, name] : cases) EXPECT_EQ(Utils::RarityString(rarity), name) << rarity;
}

TEST(ItemClassToEquipType, MapsTheFourClassesExactly) {
  // Matching is on the whole word and is case-sensitive, so "Weapon" and "weapons" both fall
  // through to None, as does the empty text.
  const std::pair<const char*, EquipType> cases[] = {
      {"weapon", EquipType::Weapon}, {"armor", EquipType::Armor}, {"tech", EquipType::Tech},
      {"drone", EquipType::Drone},   {"Weapon", EquipType::None}, {"weapons", EquipType::None},
      {"blueprint", EquipType::None}, {"", EquipType::None}};
  for (const auto& [itemClass, type] : cases) EXPECT_EQ(Utils::ItemClassToEquipType(itemClass), type) << itemClass;
}

struct DigestCase {
  const char* text;
  const char* sha512;
  const char* sha256;
  const char* md5;
};

class Digests : public testing::TestWithParam<DigestCase> {};

// SHAString is held to the 64-digit SHA-256 column, despite its general name; the three algorithms
// give 128, 64 and 32 hex digits.
TEST_P(Digests, AreLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(Utils::SHA512(GetParam().text), GetParam().sha512);
  EXPECT_EQ(Utils::SHAString(GetParam().text), GetParam().sha256);
  EXPECT_EQ(Utils::Md5String(GetParam().text), GetParam().md5);
}

// The accented text is spelled out byte by byte, so the digests don't depend on the source file's
// encoding: its 11 characters are 13 bytes. A hex escape swallows every hex digit that follows it,
// so a letter from a to f right after one would change the byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, Digests,
    testing::Values(
        DigestCase{"",
                   "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f"
                   "63b931bd47417a81a538327af927da3e",
                   "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
                   "d41d8cd98f00b204e9800998ecf8427e"},
        DigestCase{"abc",
                   "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
                   "454d4423643ce80e2a9ac94fa54ca49f",
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
                   "900150983cd24fb0d6963f7d28e17f72"},
        DigestCase{"h\xc3\xa9llo w\xc3\xb6rld",
                   "aacc881944f9ae7084649c91609b436444d66f289fca3bc4214e465e99f256efa8a8dc447e41660087c1081e4718419a"
                   "94eee3d6b536b46bb764cdd7f747fe38",
                   "a1003f7d04a4115711d0b48a2eaf1359ce565d2d2a6fd65098dfcffadeeef59f",
                   "ed0c22cc110ede12327851863c078138"}));

TEST(SerializeDictionary, JoinsPairsWithoutATrailingComma) {
  EXPECT_EQ(Utils::SerializeDictionary({}), "");
  EXPECT_EQ(Utils::SerializeDictionary({{"a", "1"}}), "a:1");
  EXPECT_EQ(Utils::SerializeDictionary({{"a", "1"}, {"b", "2"}}), "a:1,b:2");
}

TEST(DeserializeDictionary, ReadsPairsAndTurnsFailuresIntoAnEmptyMap) {
  using D = Utils::Dictionary;
  // A repeated key empties the whole result, so even the first "a" is lost, whereas a malformed
  // piece costs only itself. An empty piece between commas is skipped, but "b:" still counts as a
  // pair with an empty value.
  const std::pair<const char*, D> cases[] = {
      {"a:1,b:2", D{{"a", "1"}, {"b", "2"}}},
      {"", D{}},
      {"a:1,a:2", D{}},                      // repeated key
      {"a:1:x,b", D{{"a", "1"}}},            // extra parts ignored, a lone piece skipped
      {"a:1,,b:", D{{"a", "1"}, {"b", ""}}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Utils::DeserializeDictionary(text), expected) << text;
  // The round trip holds because no key or value here contains ':' or ','. A value of "1:x" would
  // be written as "a:1:x" and read back as "1".
  const D sample{{"SC", "100"}, {"xp", "5"}, {"stage", "12"}};
  EXPECT_EQ(Utils::DeserializeDictionary(Utils::SerializeDictionary(sample)), sample);
}

TEST(ValidateCustomId, WantsEightCharactersThatReadAsAnInteger) {
  // The length of eight counts signs and spaces too, so "-1234567" passes with seven digits.
  // Spaces may stand at either end but not between digits, and a sign or blanks without a digit
  // are not a number.
  const std::pair<const char*, bool> cases[] = {
      {"12345678", true}, {"-1234567", true},  {"+1234567", true},  {" 1234567", true},  {"1234567 ", true},
      {"", false},        {"1234567", false},  {"123456789", false}, {"1234567a", false}, {"1234 567", false},
      {"--123456", false}, {"        ", false}, {"+       ", false}};
  for (const auto& [id, valid] : cases) EXPECT_EQ(Utils::ValidateCustomId(id), valid) << '"' << id << '"';
}

TEST(ClampAngle, WrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // A single turn is added or taken away before clamping: -400 becomes -40, and 370 becomes 10 and
  // is then cut to 5. The 720 row proves there is no loop, since it ends at 360 rather than 0.
  const Case cases[] = {{-400, -360, 360, -40}, {400, 0, 90, 40},  {370, -10, 5, 5},   {-370, -20, 20, -10},
                        {720, -1000, 1000, 360}, {45, 0, 30, 30},  {-10, 0, 30, 0},    {15, 0, 30, 15}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Utils::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(GetLeaguePromotion, FollowsTheFormulaWithHalvesToEven) {
  struct Case {
    int division, players, position, points, expected;
  };
  // The row with four players tells the rounding modes apart: its last step rounds 2.5, which
  // gives 2 to even but 3 away from zero. Player counts of zero or below give 0 before they can
  // act as a divisor.
  const Case cases[] = {
      {0, 30, 1, 10, 2},   {0, 30, 30, 10, -5}, {10, 30, 1, 10, 1}, {12, 20, 20, 7, -3},
      {0, 4, 1, 1, 2},      // inner 10.5 -> 10, then 2.5 -> 2
      {0, 30, 1, 0, -4},    // no points
      {0, 0, 0, 5, 0},      // no players
      {3, -2, 1, 5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utils::GetLeaguePromotion(c.division, c.players, c.position, c.points), c.expected)
        << c.division << "/" << c.players << "/" << c.position << "/" << c.points;
}

TEST(ChildCountActive, CountsDirectChildrenByTheirOwnFlag) {
  engine::Engine::Reset();
  engine::GameObject* parent = engine::GameObject::Create("parent");
  engine::Transform* t = &parent->transform();
  engine::GameObject::Create("shown", t);
  engine::GameObject::Create("hidden", t)->SetActive(false);
  engine::GameObject* holder = engine::GameObject::Create("holder", t);
  // The grandchild is active, so a count that went down the whole tree would give 3 instead of 2.
  engine::GameObject::Create("grandchild", &holder->transform());
  EXPECT_EQ(Utils::ChildCountActive(*t), 2);
  // An inactive parent leaves its children's own flags alone.
  parent->SetActive(false);
  // A count based on whether children are visible in the hierarchy would drop to 0 here.
  EXPECT_EQ(Utils::ChildCountActive(*t), 2);
  engine::Engine::Reset();
}

TEST(ListHelpers, JoinAndAdd) {
  EXPECT_EQ(Utils::JoinStringList(std::vector<int>{1, 2, 3}, ';'), "1;2;3");
  EXPECT_EQ(Utils::JoinStringList(std::vector<std::string>{}, ','), "");
  EXPECT_EQ(Utils::JoinStringList(std::vector<std::string>{"a"}, ','), "a");

  std::vector<int> list = Utils::SafeNewArray<int>(2);
  Utils::SafeAddToList(list, 7);
  EXPECT_EQ(list, (std::vector<int>{0, 0, 7}));
  // A negative length must be caught before it becomes an unsigned size, where -1 would ask for an
  // enormous vector.
  EXPECT_TRUE(Utils::SafeNewArray<int>(-1).empty());

  std::map<std::string, int> map;
  Utils::SafeAddToDictionary(map, "k", 1, 10);
  // The second add under the same key replaces 1 with 2; a plain std::map insert would have kept
  // the 1.
  Utils::SafeAddToDictionary(map, "k", 2, 10);
  EXPECT_EQ(map, (std::map<std::string, int>{{"k", 2}}));
}

}  // namespace
