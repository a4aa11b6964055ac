/*
 * Acts as the game around a run: enterGame takes energy and hands out a security block, and
 * gameOver must bring back the result with a hash made from that block. GameOverArgs builds such a
 * report with this code's own hashing, so the server's RunHash is checked against a separate
 * computation. The fixture logs in once and keeps the ticket, because a report carries it too.
 * Tests move now_ between start and end, since a report is refused until the stages it claims
 * could have been played. The profile is then read back to see what was credited.
 */
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstdio>

#include "backend/server/RunHash.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

constexpr const char* kSalt = "ZOFCbqlSBk974Wf1RXDj";  // the fixture's security.json
// A run's shortest accepted length is its stage times this: stage 3 needs 30,000 ms.
constexpr std::int64_t kStageMs = 10000;                // the fixture's runLimits_1 minStageTime

// Gives 128 lower-case digits. The case matters, because with several iterations this text is
// itself hashed again.
std::string Sha512Hex(const std::string& text) {
  unsigned char digest[SHA512_DIGEST_LENGTH];
  SHA512(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  std::string hex;
  // Two digits and the terminating zero that snprintf writes.
  char pair[3];
  for (unsigned char byte : digest) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

// A run's result as the game reports it.
struct Loot {
  // The defaults make a valid report of a run that earned nothing. wb, ab, tb and db come back as
  // the weapon, armor, tech and drone blueprint counts.
  int sc = 0, xp = 0, hc = 0, wb = 0, ab = 0, tb = 0, db = 0, stage = 0, chapter = 0;
  // Catalog ids separated by commas; empty for no items.
  std::string items;
};

class RunScriptsTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    ticket_ = LoginDevice(client(), "device-1").sessionTicket;
  }

  // value() throws if the script gave no result, so a failed call ends the test here and not at
  // some later comparison.
  nlohmann::json Profile() { return Script(client(), "getAllUserData").functionResult.value(); }

  nlohmann::json EnterGame() { return Script(client(), "enterGame").functionResult.value(); }

  // The "gameOver" map in the game's order, hashed as the game hashes it.
  nlohmann::ordered_json GameOverArgs(const Loot& loot, const nlohmann::json& security, const std::string& ticket) {
    // An ordered map, because the server hashes the values in the order they arrive. A plain json
    // object would sort its keys and the hashes would differ.
    nlohmann::ordered_json args;
    args["SC"] = loot.sc;
    args["xp"] = loot.xp;
    args["HC"] = loot.hc;
    args["WB"] = loot.wb;
    args["AB"] = loot.ab;
    args["TB"] = loot.tb;
    args["DB"] = loot.db;
    args["stage"] = loot.stage;
    args["chapter"] = loot.chapter;
    args["collectedItems"] = loot.items;
    args["sessionTicket"] = ticket;
    args["version"] = "_1";
    // The values are joined without separators, so 300 SC, 120 xp and 5 HC begin the text as
    // "3001205". This order must stay the same as that of the args above, and a value added there
    // must be added here.
    std::string text = std::to_string(loot.sc) + std::to_string(loot.xp) + std::to_string(loot.hc) +
                       std::to_string(loot.wb) + std::to_string(loot.ab) + std::to_string(loot.tb) +
                       std::to_string(loot.db) + std::to_string(loot.stage) + std::to_string(loot.chapter) + loot.items +
                       ticket + "_1" + security["key"].get<std::string>() +
                       std::to_string(security["time"].get<std::int64_t>()) + kSalt;
    // Each pass hashes the hex digits of the pass before, not the raw digest. With 0 iterations
    // the joined text is sent as it is.
    for (int i = 0; i < security["iterations"].get<int>(); ++i) text = Sha512Hex(text);
    // Set last and left out of the text, since a hash cannot cover itself.
    args["hash"] = text;
    return args;
  }

  nlohmann::json GameOver(const nlohmann::ordered_json& args) {
    return Script(client(), "gameOver", args).functionResult.value();
  }

  std::string ticket_;
};

TEST(RunHashTest, HashesTheValuesInOrderThenKeyTimeAndSalt) {
  // The well-known SHA-512 test value for "abc", which ties the server's hash to the standard and
  // not just to the helper above.
  EXPECT_EQ(backend::server::RunHash::Sha512Hex("abc"),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  nlohmann::ordered_json args;
  // "b" goes in before "a" to tell sending order from sorted order: sorted keys would give
  // "x,y12key77salt". The comma inside a value is hashed like any other character.
  args["b"] = 12;
  args["a"] = "x,y";
  args["hash"] = "ignored";
  const std::string once = Sha512Hex("12x,ykey77salt");
  EXPECT_EQ(backend::server::RunHash::Compute(args, "key", 77, 1, "salt"), once);
  EXPECT_EQ(backend::server::RunHash::Compute(args, "key", 77, 2, "salt"), Sha512Hex(once));
}

TEST_F(RunScriptsTest, GetEnergyGivesTheRechargedRecordAndTheClock) {
  EnterGame();  // 20 -> 15, the recharge clock starts now
  // Two full recharge periods and 10 ms: 15 + 2 = 17. energyTime moves on by the two full periods
  // only, so the 10 ms still count towards the next point.
  now_ += 2 * 60000 + 10;
  const auto reply = Script(client(), "getEnergy").functionResult.value();
  EXPECT_EQ(reply["time"], kStartMs + 2 * 60000 + 10);
  const nlohmann::json energy = {
      {"energy", 17}, {"maxEnergy", 20}, {"rechargeDuration", 60000}, {"energyTime", kStartMs + 2 * 60000}};
  EXPECT_EQ(reply["energyData"], energy);
  EXPECT_EQ(Profile()["energyData"], energy);
}

TEST_F(RunScriptsTest, EnterGameTakesTheRunsEnergyAndHandsOutAFreshSecurityBlock) {
  const auto first = EnterGame();
  EXPECT_EQ(first["success"], true);
  EXPECT_EQ(first["energyData"]["energy"], 15);
  EXPECT_EQ(first["energyData"]["maxEnergy"], 20);
  const auto& security = first["security"];
  EXPECT_EQ(security["time"], kStartMs);
  EXPECT_EQ(security["key"].get<std::string>().size(), 32u);
  EXPECT_GE(security["iterations"].get<int>(), 1);
  EXPECT_TRUE(security["randomSeed"].is_number_integer());
  EXPECT_EQ(security["revives"], 1);
  // The reply and the stored block must be the same, because gameOver checks the hash against what
  // the server kept.
  EXPECT_EQ(Profile()["security"], security);

  const auto second = EnterGame();
  // Each run gets its own key, which ties a report to the run it was made for.
  EXPECT_NE(second["security"]["key"], security["key"]);
  EXPECT_EQ(second["energyData"]["energy"], 10);
}

TEST_F(RunScriptsTest, EnterGameWithoutEnoughEnergyIsRefusedAndTakesNothing) {
  // Four runs at 5 energy each.
  for (int run = 0; run < 4; ++run) EnterGame();  // 20 -> 0
  const auto stored = Profile();
  const auto refused = EnterGame();
  EXPECT_EQ(refused["success"], false);
  EXPECT_EQ(refused["energyData"]["energy"], 0);
  EXPECT_EQ(refused["energyData"]["maxEnergy"], 20);
  // The refused start does not replace the fourth run's block.
  EXPECT_EQ(Profile()["security"], stored["security"]);
  EXPECT_EQ(Profile()["energyData"], stored["energyData"]);
}

TEST_F(RunScriptsTest, GameOverCreditsTheRunOnce) {
  const auto security = EnterGame()["security"];
  // Stage 7 needs at least 70,000 ms.
  now_ += 90000;
  Loot loot;
  loot.sc = 300;
  loot.xp = 120;
  loot.hc = 5;
  // Four different counts, so a mix-up between the blueprint kinds would show in the reply.
  loot.wb = 1;
  loot.ab = 2;
  loot.tb = 3;
  loot.db = 4;
  loot.stage = 7;
  loot.items = "weapon_test_rifle";
  const auto args = GameOverArgs(loot, security, ticket_);
  const auto reply = GameOver(args);
  EXPECT_FALSE(reply.contains("error"));
  // 5 HC from the run, 7 for reaching level 1 (100 xp).
  EXPECT_EQ(reply["virtualCurrency"], nlohmann::json({{"HC", 135}, {"SC", 4867}, {"SK", 2}, {"GK", 0}}));
  EXPECT_EQ(reply["levelUpData"], nlohmann::json({{"levelUp", true}, {"reward", 7}, {"level", 1}}));
  EXPECT_EQ(reply["blueprints"], nlohmann::json({{"weapon", 1}, {"armor", 2}, {"tech", 3}, {"drone", 4}}));
  EXPECT_EQ(reply["stageUp"], true);
  EXPECT_EQ(reply["newStats"], nlohmann::json({{"stage", 7}, {"chapter", 0}, {"xp", 120}}));
  ASSERT_EQ(reply["newItems"].size(), 1u);
  const auto& item = reply["newItems"][0];
  EXPECT_EQ(item["id"], "weapon_test_rifle");
  EXPECT_EQ(item["type"], "weapon");
  EXPECT_EQ(item["level"], 0);
  // Each item gets an instance id from the server; the report names just the catalog id.
  EXPECT_FALSE(item["instanceId"].get<std::string>().empty());
  EXPECT_EQ(reply["chapterRewards"], nlohmann::json::array());  // stage 10 pays the first

  const auto stored = Profile();
  EXPECT_EQ(stored["SC"], 4867);
  EXPECT_EQ(stored["HC"], 135);
  EXPECT_EQ(stored["xp"], 120);
  EXPECT_EQ(stored["stage"], 7);
  EXPECT_EQ(stored["blueprints"], reply["blueprints"]);
  ASSERT_EQ(stored["items"].size(), 1u);
  EXPECT_EQ(stored["items"][0], item);

  // The same report again (a replay) is refused and credits nothing.
  const auto replay = GameOver(args);
  // The first report closed the run, so its hash no longer matches an open one.
  EXPECT_TRUE(replay.contains("error"));
  EXPECT_EQ(replay["virtualCurrency"]["SC"], 4867);
  EXPECT_EQ(Profile()["SC"], 4867);

  // A lower stage later is credited without a stage-up.
  loot = Loot{};
  // Starts from an empty report, or the first run's xp, HC and items would be credited again.
  loot.sc = 10;
  loot.stage = 3;
  const auto lowerRun = EnterGame()["security"];
  now_ += 3 * kStageMs;
  const auto lower = GameOver(GameOverArgs(loot, lowerRun, ticket_));
  EXPECT_EQ(lower["stageUp"], false);
  // The stored stage is the best one reached, so 3 does not lower it.
  EXPECT_EQ(lower["newStats"]["stage"], 7);
  EXPECT_EQ(lower["virtualCurrency"]["SC"], 4877);
  EXPECT_EQ(lower["levelUpData"]["levelUp"], false);
  EXPECT_EQ(lower["virtualCurrency"]["HC"], 135);

  // Passing reward stages 10 and 20 queues both of the chapter's rewards.
  loot.stage = 25;
  const auto furtherRun = EnterGame()["security"];
  // 250,000 ms, the least time for stage 25.
  now_ += 25 * kStageMs;
  const auto further = GameOver(GameOverArgs(loot, furtherRun, ticket_));
  const nlohmann::json pending = {{{"chapter", 0}, {"id", 0}}, {{"chapter", 0}, {"id", 1}}};
  // Both rewards come from one report, going from stage 7 to 25, and they wait in the list until
  // they are collected.
  EXPECT_EQ(further["stageUp"], true);
  EXPECT_EQ(further["chapterRewards"], pending);
  EXPECT_EQ(Profile()["chapterRewards"], pending);
}

TEST_F(RunScriptsTest, GameOverRefusesForgedReportsAndChangesNothing) {
  // An honest report that the last lines of the test credit. The cases below are made from it,
  // each with something wrong.
  Loot fair;
  fair.sc = 100;
  fair.stage = 2;
  // Changes a copy before it is hashed, so these reports carry a matching hash and it is the
  // reported values that must be refused.
  const auto tooMuch = [fair](auto change) {
    Loot loot = fair;
    change(loot);
    return loot;
  };
  // A real ticket of a real second account, so the refusal is about whose it is.
  const auto otherTicket = LoginDevice(other(), "device-2").sessionTicket;
  const auto security = EnterGame()["security"];
  // Exactly the time that stage 2 needs, so the honest report is not early.
  now_ += 2 * kStageMs;
  const auto before = Profile();

  nlohmann::ordered_json wrongHash = GameOverArgs(fair, security, ticket_);
  wrongHash["hash"] = Sha512Hex("guess");
  nlohmann::ordered_json changedAfterHashing = GameOverArgs(fair, security, ticket_);
  // The hash still stands for 100 SC.
  changedAfterHashing["SC"] = 20000;
  nlohmann::json otherSecurity = security;
  otherSecurity["key"] = "0123456789abcdef0123456789abcdef";
  const struct {
    const char* what;
    nlohmann::ordered_json args;
  } cases[] = {
      {"a wrong hash", wrongHash},
      {"a value changed after hashing", changedAfterHashing},
      {"a hash made with another run key", GameOverArgs(fair, otherSecurity, ticket_)},
      {"another player's ticket", GameOverArgs(fair, security, otherTicket)},
      {"SC beyond a run", GameOverArgs(tooMuch([](Loot& l) { l.sc = 1'000'000; }), security, ticket_)},
      {"negative SC", GameOverArgs(tooMuch([](Loot& l) { l.sc = -50; }), security, ticket_)},
      {"HC beyond a run", GameOverArgs(tooMuch([](Loot& l) { l.hc = 5000; }), security, ticket_)},
      {"blueprints beyond a run", GameOverArgs(tooMuch([](Loot& l) { l.db = 999; }), security, ticket_)},
      {"xp beyond a chapter", GameOverArgs(tooMuch([](Loot& l) { l.xp = 100000; }), security, ticket_)},
      {"a stage beyond a chapter", GameOverArgs(tooMuch([](Loot& l) { l.stage = 51; }), security, ticket_)},
      {"a stage below the tutorial's", GameOverArgs(tooMuch([](Loot& l) { l.stage = -6; }), security, ticket_)},
      {"a chapter not reached", GameOverArgs(tooMuch([](Loot& l) { l.chapter = 3; }), security, ticket_)},
      {"an item not in the catalog", GameOverArgs(tooMuch([](Loot& l) { l.items = "weapon_test_rifle,gold_bar"; }), security, ticket_)},
      {"a currency pack as an item", GameOverArgs(tooMuch([](Loot& l) { l.items = "sc_small"; }), security, ticket_)},
      {"SQL in the item list", GameOverArgs(tooMuch([](Loot& l) { l.items = "x'); DROP TABLE profiles;--"; }), security, ticket_)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reply = GameOver(c.args);
    EXPECT_TRUE(reply.contains("error"));
    EXPECT_EQ(reply["virtualCurrency"], nlohmann::json({{"HC", 123}, {"SC", 4567}, {"SK", 2}, {"GK", 0}}));
    EXPECT_EQ(reply["blueprints"]["weapon"], 0);
  }
  // time is the server's clock at the call and not part of what a run changes, so it is set to the
  // present before everything else is compared.
  EXPECT_EQ(Profile(), [&] {
    auto expected = before;
    expected["time"] = now_.load();
    return expected;
  }());

  // The run is still open: the honest report goes through.
  EXPECT_FALSE(GameOver(GameOverArgs(fair, security, ticket_)).contains("error"));
  EXPECT_EQ(Profile()["SC"], 4667);
}

// A run's end is refused while less time has passed since its start than its stages take at least;
// the refusal keeps the run open.
TEST_F(RunScriptsTest, GameOverSoonerThanItsStagesCanBePlayedIsRefused) {
  // The cases stand one millisecond before and exactly at the limit. Their order also fits the
  // energy: four starts take 20 to 0, and the 520 seconds gone by the fifth bring back 8, of which
  // it needs 5.
  const struct {
    int stage;
    std::int64_t elapsedMs;
    bool credited;
  } runs[] = {
      {0, 0, true},
      {1, kStageMs - 1, false},
      {1, kStageMs, true},
      {50, 50 * kStageMs - 1, false},
      {50, 50 * kStageMs, true},
  };
  // A running total, since the runs share one profile and each credited report adds 100.
  int sc = 4567;
  for (const auto& r : runs) {
    SCOPED_TRACE(testing::Message() << "stage " << r.stage << " after " << r.elapsedMs << " ms");
    Loot loot;
    loot.sc = 100;
    loot.stage = r.stage;
    const auto security = EnterGame()["security"];
    now_ += r.elapsedMs;
    const auto reply = GameOver(GameOverArgs(loot, security, ticket_));
    EXPECT_EQ(reply.contains("error"), !r.credited);
    if (r.credited) sc += 100;
    EXPECT_EQ(Profile()["SC"], sc);
    // The hash covers the start time but not the end, so the same values still match after the
    // wait.
    if (!r.credited) {
      now_ += 1;  // the same report, a moment later, goes through
      EXPECT_FALSE(GameOver(GameOverArgs(loot, security, ticket_)).contains("error"));
      sc += 100;
    }
  }
}

TEST_F(RunScriptsTest, GameOverWithoutAnOpenRunIsRefused) {
  // enterGame has not been called, so there is no block to take these from. With 0 iterations the
  // helper sends the joined text unhashed.
  nlohmann::json never = {{"key", ""}, {"time", 0}, {"iterations", 0}};
  const auto reply = GameOver(GameOverArgs(Loot{}, never, ticket_));
  EXPECT_TRUE(reply.contains("error"));
  EXPECT_EQ(Profile()["SC"], 4567);
}

}  // namespace
}  // namespace backendtest
