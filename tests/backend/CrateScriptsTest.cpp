#include <gtest/gtest.h>

#include "backend/server/CrateScripts.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

// The fixture's crates: silver costs 30, then 40 HC, and always gives rarity 1; golden costs 150 HC
// and gives rarity 3; a crate's video waits an hour. The one equipment item is "weapon_test_rifle".
class CrateScriptsTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    LoginDevice(client(), "device-1");
  }
  nlohmann::json Open(const std::string& type, int openCount, bool byVideo) {
    return Script(client(), "openCrate", {{"crateType", type}, {"openCount", openCount}, {"isRewardedVideo", byVideo}})
        .functionResult.value();
  }
  nlohmann::json Profile() { return Script(client(), "getAllUserData").functionResult.value(); }
};

TEST_F(CrateScriptsTest, KeysPayFirstThenHCAtTheOpeningsPrice) {
  const struct {
    const char* what;
    int openCount;
    int sk, hc;
  } openings[] = {
      {"first key", 0, 1, 123},
      {"second key", 0, 0, 123},
      {"first paid opening", 0, 0, 93},
      {"a count beyond the list pays the last price", 7, 0, 53},
  };
  for (const auto& o : openings) {
    SCOPED_TRACE(o.what);
    const auto reply = Open("silver", o.openCount, false);
    EXPECT_EQ(reply["success"], true);
    EXPECT_EQ(reply["virtualCurrency"]["SK"], o.sk);
    EXPECT_EQ(reply["virtualCurrency"]["HC"], o.hc);
    EXPECT_EQ(reply["itemId"], "weapon_test_rifle");
    EXPECT_EQ(reply["itemClass"], "weapon");
    EXPECT_EQ(reply["rarity"], 1);
    EXPECT_EQ(reply["level"], 0);
    EXPECT_TRUE(reply["rewardedVideoData"].is_object());
    const auto stored = Profile();
    EXPECT_EQ(stored["HC"], o.hc);
    EXPECT_EQ(stored["SK"], o.sk);
    const nlohmann::json item = {{"type", "weapon"}, {"rarity", 1}, {"level", 0}, {"id", "weapon_test_rifle"},
                                 {"instanceId", reply["instanceId"]}};
    EXPECT_EQ(stored["items"].back(), item);
  }
  EXPECT_EQ(Profile()["items"].size(), 4u);
}

// The price follows the server's own count of paid openings in a row, whatever count is sent; a
// row ends when a while passes without a paid opening of that crate.
TEST_F(CrateScriptsTest, APaidOpeningCostsWhatTheServersCountSays) {
  Open("silver", 0, false);  // the two keys first
  Open("silver", 0, false);
  const struct {
    const char* what;
    std::int64_t waitMs;
    int openCount;
    int hc;
  } openings[] = {
      {"the first of a row, sent as later", 0, 1, 93},
      {"a new row", backend::server::CrateScripts::kRowGapMs, 3, 63},
      {"the second, sent as negative", backend::server::CrateScripts::kRowGapMs - 1, -5, 23},
  };
  for (const auto& o : openings) {
    SCOPED_TRACE(o.what);
    now_ += o.waitMs;
    const auto reply = Open("silver", o.openCount, false);
    EXPECT_EQ(reply["success"], true);
    EXPECT_EQ(reply["virtualCurrency"]["HC"], o.hc);
  }
  EXPECT_EQ(Open("silver", 0, false)["success"], false);  // 40 due, 23 held
  EXPECT_EQ(Profile()["HC"], 23);
}

TEST_F(CrateScriptsTest, AnOpeningThatCannotBePaidIsRefusedAndGrantsNothing) {
  for (const char* type : {"golden", "bronze", "'; DELETE FROM profiles; --"}) {
    SCOPED_TRACE(type);
    const auto reply = Open(type, 0, false);
    EXPECT_EQ(reply["success"], false);
    EXPECT_TRUE(reply.contains("error"));
    EXPECT_EQ(reply["virtualCurrency"]["HC"], 123);
    EXPECT_FALSE(reply.contains("instanceId"));
  }
  const auto stored = Profile();
  EXPECT_EQ(stored["HC"], 123);
  EXPECT_TRUE(stored["items"].empty());
}

TEST_F(CrateScriptsTest, AVideoOpensACrateFreeOncePerWait) {
  now_ += 5000;
  const auto free = Open("golden", 0, true);
  EXPECT_EQ(free["success"], true);
  EXPECT_EQ(free["rarity"], 3);
  EXPECT_EQ(free["virtualCurrency"]["HC"], 123);
  EXPECT_EQ(free["rewardedVideoData"]["goldenCrateResetTime"], kStartMs + 5000 + 3600000);
  EXPECT_EQ(free["rewardedVideoData"]["lastVideoTime"], kStartMs + 5000);
  EXPECT_EQ(free["rewardedVideoData"]["silverCrateResetTime"], 0);
  EXPECT_EQ(Profile()["rewardedVideoData"], free["rewardedVideoData"]);

  now_ += 3600000;  // exactly at the reset time: still waiting
  const auto early = Open("golden", 0, true);
  EXPECT_EQ(early["success"], false);
  EXPECT_EQ(early["rewardedVideoData"], free["rewardedVideoData"]);
  EXPECT_EQ(Open("silver", 0, true)["success"], true);  // each crate waits on its own

  now_ += 1;
  EXPECT_EQ(Open("golden", 0, true)["success"], true);
  EXPECT_EQ(Profile()["items"].size(), 3u);
  EXPECT_EQ(Profile()["SK"], 2);
}

}  // namespace
}  // namespace backendtest
