/*
 * Checks how the JSON records of the online replies are read, written back and refused. A typed
 * suite runs the same four tests over each type in Records, and kSample names the fixture file
 * that type is read from. The plain tests after it look at single replies: extreme nesting, a
 * missing currency block, the error key and empty equipment slots. Each test parses its own text,
 * from a fixture or a literal, and refusals are caught by CatchWireError so that the path inside
 * the error can be compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/online/json/ItemCustomData.h"
#include "game/online/json/PlayerProfile.h"
#include "game/online/json/ScriptReplies.h"
#include "game/online/json/SkillsData.h"
#include "game/online/json/TokenValidation.h"
#include "tests/game/online/json/WireTestSupport.h"

namespace {

using namespace Ferrovane::Json;
using nlohmann::json;
using wire_test::CatchWireError;
using wire_test::FixtureJson;
using wire_test::ReadFixture;

// A recorded-style sample with every member present, per record type.
template <class T>
const char* kSample = nullptr;
// A type added to Records needs its own line here. The primary template is nullptr, and
// ReadFixture would build a std::string from that null pointer, which is undefined.
template <> const char* kSample<PlayerProfile> = "getAllUserData.json";
template <> const char* kSample<PulledInfo> = "pullInfo.json";
template <> const char* kSample<GetEnergyResponse> = "getEnergy.json";
template <> const char* kSample<EnterGameResponse> = "enterGame.json";
template <> const char* kSample<GameOverResponse> = "gameOver.json";
template <> const char* kSample<NameChangeRequest> = "changePlayerName.json";
template <> const char* kSample<SimpleCurrencyResponse> = "convertSCtoHC.json";
template <> const char* kSample<RewardedVideoReponse> = "onRewaredVideo.json";
template <> const char* kSample<ItemModifyResponse> = "fuseItems.json";
template <> const char* kSample<PlayerInfoSmall> = "getPlayerInfoSmall.json";
template <> const char* kSample<SimpleResponse> = "resetProfile.json";
template <> const char* kSample<BuySkillResponse> = "buySkill.json";
template <> const char* kSample<BuyEnergyResponse> = "buyEnergy.json";
template <> const char* kSample<CollectTimeRewardResponse> = "collectTimeReward.json";
template <> const char* kSample<CollectChapterRewardResponse> = "collectChapterReward.json";
template <> const char* kSample<EquipItemsResponse> = "equipItems.json";
template <> const char* kSample<SkillsData> = "titledata-skills.json";
template <> const char* kSample<WeaponData> = "catalog-weapon.json";
template <> const char* kSample<ArmorData> = "catalog-armor.json";
template <> const char* kSample<DroneData> = "catalog-drone.json";
template <> const char* kSample<TechData> = "catalog-tech.json";
template <> const char* kSample<TokenValidation> = "tokeninfo.json";

// Every leaf is 0, false or empty text, every array empty.
bool AllZero(const json& value) {
  // Objects are searched to the bottom, but an array must have no elements at all: {"a": {"b": 0}}
  // passes, while {"a": [0]} does not.
  switch (value.type()) {
    case json::value_t::object:
      for (const auto& member : value) {
        if (!AllZero(member)) {
          return false;
        }
      }
      return true;
    case json::value_t::array:
      return value.empty();
    case json::value_t::string:
      return value.get_ref<const std::string&>().empty();
    case json::value_t::boolean:
      return !value.get<bool>();
    case json::value_t::null:
      return true;
    // The number kinds land here. The library compares integers, unsigned values and floats by
    // value, so 0 and 0.0 both pass.
    default:
      return value == 0;
  }
}

// Holds no state; it is the class template that the typed suite instantiates once per entry of
// Records, which reaches the tests as TypeParam.
template <class T>
class WireRecordTest : public ::testing::Test {};

using Records = ::testing::Types<PlayerProfile, PulledInfo, GetEnergyResponse, EnterGameResponse, GameOverResponse,
                                 NameChangeRequest, SimpleCurrencyResponse, RewardedVideoReponse, ItemModifyResponse,
                                 PlayerInfoSmall, SimpleResponse, BuySkillResponse, BuyEnergyResponse,
                                 CollectTimeRewardResponse, CollectChapterRewardResponse, EquipItemsResponse,
                                 SkillsData, WeaponData, ArmorData, DroneData, TechData, TokenValidation>;
TYPED_TEST_SUITE(WireRecordTest, Records);

// Writing back gives the sample exactly: every key maps to a member of that name, none is lost.
TYPED_TEST(WireRecordTest, SampleParsesAndWritesBackUnchanged) {
  const std::string text = ReadFixture(kSample<TypeParam>);
  const TypeParam record = Parse<TypeParam>(text);
  // Compared as parsed values, so spacing and key order in the fixture do not matter, but a
  // dropped, added or altered key does.
  EXPECT_EQ(ToJson(record), json::parse(text));
  // The second trip goes through the written text, so it also fails when the writer produces
  // something the reader takes differently.
  EXPECT_EQ(Parse<TypeParam>(ToJson(record).dump()), record);
}

TYPED_TEST(WireRecordTest, EmptyObjectGivesZeroValues) {
  const TypeParam record = Parse<TypeParam>("{}");
  EXPECT_EQ(record, TypeParam{});
  // The comparison above would still hold if a member had a non-zero default, since both sides
  // would carry it. Looking at the written values catches that.
  EXPECT_TRUE(AllZero(ToJson(record))) << ToJson(record).dump();
}

TYPED_TEST(WireRecordTest, NonObjectReplyIsRejected) {
  // The fourth entry is the JSON text "", an empty string value, not an empty input.
  for (const char* text : {"[]", "null", "0", R"("")", "true"}) {
    const WireError error = CatchWireError([&] { Parse<TypeParam>(text); });
    // The null pointer only carries the record type to RecordName. A path equal to the bare name
    // means the reply as a whole was refused, not one of its members.
    EXPECT_EQ(error.path(), RecordName(static_cast<const TypeParam*>(nullptr))) << text;
  }
}

// A number beyond a double's range fails the JSON library's parse in its own way; it is still a
// WireError of the record, wherever the number stands.
TYPED_TEST(WireRecordTest, NumberBeyondADoubleIsRejectedAsNoJson) {
  // A double ends near 1.8e308, so each exponent here overflows. The path stays the bare record
  // name even for the nested number, because the text fails before any member is read.
  for (const char* text : {R"({"unknown": 1e400})", R"({"unknown": -1e400})", R"({"a": [0, {"b": 1e999}]})"}) {
    const WireError error = CatchWireError([&] { Parse<TypeParam>(text); });
    EXPECT_EQ(error.path(), RecordName(static_cast<const TypeParam*>(nullptr))) << text;
    EXPECT_NE(error.reason().find("number overflow"), std::string::npos) << error.reason();
  }
}

// A reply nested 100,000 deep under a key without a member is read without overflowing the stack
// and ignored; as the whole reply it is refused.
TEST(WireRepliesTest, DeepNestingNeitherOverflowsNorFills) {
  constexpr int kDepth = 100'000;
  // 200,000 characters: every bracket opened in the first half is closed in the second, so the
  // text is valid JSON and only its depth is unusual.
  const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
  EXPECT_EQ(Parse<PlayerProfile>(R"({"unknown": )" + deep + "}"), PlayerProfile{});
  EXPECT_EQ(CatchWireError([&] { Parse<PlayerProfile>(deep); }).path(), "PlayerProfile");
  // An array is what "items" expects, so the outermost bracket is accepted. Its first element is
  // another array instead of an object, and the error names that element, items[0].
  EXPECT_EQ(CatchWireError([&] { Parse<PlayerProfile>(R"({"items": )" + deep + "}"); }).path(),
            "PlayerProfile.items[0]");
}

TEST(WireRepliesTest, ReplyWithoutVirtualCurrencyGivesZeroTotals) {
  json reply = FixtureJson("gameOver.json");
  reply.erase("virtualCurrency");
  const auto parsed = FromJson<GameOverResponse>(reply);
  EXPECT_EQ(parsed.virtualCurrency, CurrencyResponse{});
  EXPECT_EQ(parsed.newStats, (GameOverResponse::Stats{31, 1, 49870}));
  // 4294967303 is 2^32 + 7, so a member narrowed to 32 bits would read 7 here.
  EXPECT_EQ(parsed.blueprints.weapon, 4294967303);
}

TEST(WireRepliesTest, ErrorKeyMarksRefusalEvenWhenEmpty) {
  struct Case {
    const char* text;
    NullableText error;
  };
  // A missing key and a null both mean no error, while an empty text is still an error. Code that
  // tests the text for emptiness instead of has_value() would take the third case for a success.
  const Case cases[] = {
      {"{}", std::nullopt},
      {R"({"error": null})", std::nullopt},
      {R"({"error": ""})", ""},
      {R"({"error": "already collected"})", "already collected"},
  };
  for (const Case& c : cases) {
    const auto gameOver = Parse<GameOverResponse>(c.text);
    const auto chapter = Parse<CollectChapterRewardResponse>(c.text);
    const auto equip = Parse<EquipItemsResponse>(c.text);
    const auto item = Parse<ItemModifyResponse>(c.text);
    EXPECT_EQ(gameOver.error, c.error) << c.text;
    EXPECT_EQ(chapter.error, c.error) << c.text;
    EXPECT_EQ(equip.error, c.error) << c.text;
    EXPECT_EQ(item.error, c.error) << c.text;
    // Written back, the key is there exactly when an error is.
    EXPECT_EQ(ToJson(gameOver).contains("error"), c.error.has_value()) << c.text;
  }
}

TEST(WireRepliesTest, EquipReplyKeepsEmptySlots) {
  const auto reply = Parse<EquipItemsResponse>(ReadFixture("equipItems.json"));
  // The index is the slot, so a null has to keep its place: dropping the two nulls would move
  // B20C0001 from index 4 to 2. The last slot holds an empty text, which is distinct from a null.
  const std::vector<NullableText> slots{"A10F6E21", std::nullopt, "A10F6E23", std::nullopt, "B20C0001", ""};
  EXPECT_EQ(reply.equippedItems, slots);
  EXPECT_FALSE(reply.error.has_value());
}

}  // namespace
