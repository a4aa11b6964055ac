/*
 * Sends player events through the client, then reads the server's SQLite file directly to see what
 * was stored. Events need a session, a name and a body of limited size; accepted ones must appear
 * in order, with the player, the server's time and the JSON text unchanged.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

class PlayerEventTest : public BackendTest {};

TEST_F(PlayerEventTest, EventsAreStoredForTheLoggedInPlayerAsSent) {
  EXPECT_EQ(AwaitError(client(), client().WritePlayerEvent({"battle", {}})).code, 1074);
  const auto login = LoginDevice(client(), "device-1");
  // ordered_json keeps the fields in insertion order, so the stored text can be compared exactly;
  // plain json would sort them by key.
  nlohmann::ordered_json body;
  body["SC"] = 10;
  body["xp"] = 5;
  body["collectedItems"] = 2;
  body["stageName"] = "stage_3";
  const auto first = Await(client(), client().WritePlayerEvent({"battle", body}));
  const auto second = Await(client(), client().WritePlayerEvent({"item_level_up", {{"itemClass", "weapon"}, {"level", 4}}}));
  EXPECT_NE(first.eventId, second.eventId);
  EXPECT_EQ(AwaitError(client(), client().WritePlayerEvent({"", {}})).code,
            static_cast<int>(backend::ErrorCode::InvalidRequest));
  nlohmann::ordered_json huge;
  // 40 * 1024 = 40960 characters put the body over the size the server accepts.
  huge["text"] = std::string(40 * 1024, 'x');
  EXPECT_EQ(AwaitError(client(), client().WritePlayerEvent({"battle", huge})).code,
            static_cast<int>(backend::ErrorCode::InvalidRequest));
  // The server is shut down before its database file is opened from here, so the rows are read
  // from a finished state.
  StopServer();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((data_.path() / "backend.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT player_id, name, body, created_ms FROM player_events ORDER BY id", -1, &rows,
                               nullptr),
            SQLITE_OK);
  std::vector<std::string> stored;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), login.playerId);
    EXPECT_EQ(sqlite3_column_int64(rows, 3), kStartMs);
    // SQLite's text pointers are valid only until the next step, so the values are copied into a
    // string within the loop.
    stored.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1))) + " " +
                     reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)));
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  // Exactly two rows also proves that the call before login, the unnamed event and the oversized
  // one left nothing behind.
  EXPECT_EQ(stored, (std::vector<std::string>{R"(battle {"SC":10,"xp":5,"collectedItems":2,"stageName":"stage_3"})",
                                               R"(item_level_up {"itemClass":"weapon","level":4})"}));
}

}  // namespace
}  // namespace backendtest
