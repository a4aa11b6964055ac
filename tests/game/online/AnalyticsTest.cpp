/*
 * Runs the tracking calls and reads back what they left in two places: the file of JSON lines the
 * analytics service writes, and the player_events table of the backend's database. SinkEvents
 * parses the file and SinkNames reduces it to event names. PlayerEvents stops the server before it
 * reads, so a test calls it last. Tests that never call StartGame see only the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/GameProgress.h"
#include "game/online/MyAnalytics.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

class AnalyticsTest : public OnlineTest {
 protected:
  // GameProgress is static state, so the values a test sets are cleared here and the next test
  // starts without them.
  void TearDown() override {
    GameProgress::Reset();
    OnlineTest::TearDown();
  }

  // The events the analytics service wrote, one JSON object a line.
  static std::vector<nlohmann::ordered_json> SinkEvents() {
    std::vector<nlohmann::ordered_json> events;
    // With no file the stream fails to open, the loop ends at once and the result is empty. The
    // refusal test counts on that.
    std::ifstream in(services::AnalyticsService::File());
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::ordered_json::parse(line));
    return events;
  }
  static std::vector<std::string> SinkNames() {
    std::vector<std::string> names;
    // A purchase line has "transaction" and no "event", so it comes back as an empty name instead
    // of throwing.
    for (const auto& event : SinkEvents()) names.push_back(event.value("event", ""));
    return names;
  }

  // "name body" of every player event the backend stored, in order.
  std::vector<std::string> PlayerEvents() {
    StopServer();
    sqlite3* db = nullptr;
    std::vector<std::string> stored;
    // Read-only mode makes a missing database an error; the default mode would create an empty
    // one.
    EXPECT_EQ(sqlite3_open_v2((data_.path() / "backend.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT name, body FROM player_events ORDER BY id", -1, &rows, nullptr), SQLITE_OK);
    while (sqlite3_step(rows) == SQLITE_ROW) {
      // SQLite's text pointers last only until the next step or finalize, so both columns are
      // copied into a string here.
      stored.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has an open
    // statement.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return stored;
  }
};

TEST_F(AnalyticsTest, ABattleReachesTheSinkAndOnePlayerEventNothingBeforeLogin) {
  MyAnalytics::TrackLevelUp(2);  // before any login: the service only
  StartGame();
  ASSERT_TRUE(RunUntil(Loaded));

  GameProgress::SC = 120;
  GameProgress::xp = 30;
  GameProgress::HC = 4;
  GameProgress::weaponBP = 2;
  GameProgress::stage = 7;
  // "weapon_01" is in twice on purpose: the event reports 3, so repeated items count.
  GameProgress::collectedItems = {"weapon_01", "armor_02", "weapon_01"};
  MyAnalytics::TrackBattle();
  MyAnalytics::TrackItemLevel("weapon", 5);
  // Gives the backend calls started above some frames to go out before PlayerEvents stops the
  // server.
  Frames(3);

  const auto events = SinkEvents();
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0]["event"], "player_level_up.0");
  EXPECT_EQ(events[0]["user"], "") << "no user id before the login";
  // Looked up by name, as the login may write lines of its own between the level-up and the
  // battle.
  const auto battle = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "battle.0"; });
  ASSERT_NE(battle, events.end());
  EXPECT_EQ((*battle)["user"], PlayerProfile::id);
  // Comparing the dumped text checks the order of the keys as well as their values; counters left
  // unset show as 0.
  EXPECT_EQ((*battle)["params"].dump(),
            R"({"SC":120,"xp":30,"HC":4,"WB":2,"AB":0,"TB":0,"DB":0,"stage":7,"chapter":0,"collectedItems":3})");
  const auto names = SinkNames();
  // The battle's ten parameters just fill chunk ".0"; a "battle.1" would mean an eleventh.
  EXPECT_EQ(std::count(names.begin(), names.end(), "battle.1"), 0) << "no stage is active";

  // Each write is a call of its own, so they may arrive in either order.
  EXPECT_THAT(PlayerEvents(),
            testing::UnorderedElementsAreArray(std::vector<std::string>{
                R"(battle {"SC":120,"xp":30,"HC":4,"WB":2,"AB":0,"TB":0,"DB":0,"stage":7,"chapter":0,"collectedItems":3})",
                R"(item_level_up {"itemClass":"weapon","level":5})"}));
}

TEST_F(AnalyticsTest, ParametersGoToTheServiceInChunksOfTen) {
  struct Case {
    int extra;  // entries besides "name"
    std::vector<std::string> events;
  };
  // "name" counts as an entry: 9 extras make 10 and fit one chunk, 10 make 11 and need two, 25
  // make 26 and split into 10, 10 and 6.
  for (const Case& c : {Case{0, {"ftue.0"}}, Case{9, {"ftue.0"}}, Case{10, {"ftue.0", "ftue.1"}},
                        Case{25, {"ftue.0", "ftue.1", "ftue.2"}}}) {
    // The service's file gathers lines over calls, so it is removed to leave each case only its
    // own.
    std::filesystem::remove(services::AnalyticsService::File());
    MyAnalytics::Parameters extra = MyAnalytics::Parameters::object();
    for (int i = 0; i < c.extra; ++i) extra["p" + std::to_string(i)] = i;
    MyAnalytics::TrackFtue("intro", extra);
    EXPECT_EQ(SinkNames(), c.events) << c.extra;
    const auto events = SinkEvents();
    EXPECT_EQ(events.front()["params"].begin().key(), "name");
    // The last chunk holds the remainder, 26 % 10 = 6, but a remainder of 0 means a full chunk of
    // 10.
    EXPECT_EQ(events.back()["params"].size(), static_cast<std::size_t>((c.extra + 1) % 10 == 0 ? 10 : (c.extra + 1) % 10));
  }
  std::filesystem::remove(services::AnalyticsService::File());
  // Without a parameter map the event is written once under its bare name, with no chunk number.
  MyAnalytics::TrackCustomEventEngine(AnalyticEvents::crate_earn, std::nullopt);
  MyAnalytics::TrackCustomEventEngine(AnalyticEvents::crate_earn, MyAnalytics::Parameters::object());
  EXPECT_EQ(SinkNames(), (std::vector<std::string>{"crate_earn"})) << "an empty map sends nothing";
}

// The step fills the "name" key itself, so a caller's own "name" throws, and it does so before a
// line is written.
TEST_F(AnalyticsTest, AnFtueStepNamedTwiceIsRefused) {
  EXPECT_THROW(MyAnalytics::TrackFtue("intro", MyAnalytics::Parameters{{"name", "other"}}), std::invalid_argument);
  EXPECT_TRUE(SinkEvents().empty());
}

TEST_F(AnalyticsTest, EventNamesAreTheMembersNames) {
  const std::vector<std::pair<AnalyticEvents, std::string>> names = {
      {AnalyticEvents::battle, "battle"},
      {AnalyticEvents::notifications_enabled, "notifications_enabled"},
      {AnalyticEvents::crate_earn, "crate_earn"},
      {AnalyticEvents::crate_open, "crate_open"},
      {AnalyticEvents::rewarded_video, "rewarded_video"},
      {AnalyticEvents::ftue, "ftue"},
      {AnalyticEvents::item_fusion, "item_fusion"},
      {AnalyticEvents::item_sell, "item_sell"},
      {AnalyticEvents::item_level_up, "item_level_up"},
      {AnalyticEvents::player_level_up, "player_level_up"},
      {AnalyticEvents::finish_rank_five, "finish_rank_five"},
  };
  // These are the bare names; the ".0" seen in the file is the chunk number added to them.
  for (const auto& [event, name] : names) EXPECT_EQ(MyAnalytics::GetEventName(event), name);
}

TEST_F(AnalyticsTest, EachOperationSendsItsParameters) {
  MyAnalytics::TrackCrateOpen("video", "golden");
  MyAnalytics::TrackRewardedVideo("energy");
  MyAnalytics::TrackItemFused("armor", 3);
  MyAnalytics::TrackNotificationEnabled(true);
  MyAnalytics::TrackPurchase("hc_pack_1", 4.99, "USD", "receipt", "signature");
  MyAnalytics::TrackAppStart();
  std::vector<std::string> lines;
  for (const auto& event : SinkEvents()) {
    nlohmann::ordered_json shown = event;
    // The user id is not under test here, so it is dropped before the lines are compared.
    shown.erase("user");
    lines.push_back(shown.dump());
  }
  // Lines come in call order. The purchase line leaves out the receipt and the signature, and
  // neither it nor AppStart has a "params" object.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"event":"crate_open.0","params":{"mode":"video","crateType":"golden"}})",
                       R"({"event":"rewarded_video.0","params":{"type":"energy"}})",
                       R"({"event":"item_fusion.0","params":{"itemClass":"armor","itemRarity":3}})",
                       R"({"event":"notifications_enabled.0","params":{"notif_enabled":true}})",
                       R"({"transaction":"hc_pack_1","amount":4.99,"currency":"USD"})",
                       R"({"event":"AppStart"})",
                   }));
}

}  // namespace
}  // namespace onlinetest
