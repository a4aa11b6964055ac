/*
 * Checks how the server runs scripts by name: what reaches them, what comes back, and which of
 * their profile changes are kept. SetUp registers five small scripts beside the game's own, before
 * the server starts; they change the profile and then finish, refuse or throw. The tests call them
 * through an ordinary client and read the balance afterwards. The remaining tests call the game's
 * getAllUserData and pullInfo, moving now_ to tell stored times from the current one.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::server::ScriptContext;
using backend::server::ScriptReply;

class ScriptTest : public BackendTest {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    server_ = MakeServer();
    auto& scripts = server_->scripts();
    // Test scripts on the same channel as the game's.
    scripts.Register("echoArguments", [](ScriptContext& ctx) {
      nlohmann::json keys = nlohmann::json::array();
      // Collects the names in the order they arrive, which is the order the client sent them in.
      for (const auto& [key, value] : ctx.args().raw().items()) keys.push_back(key);
      return ScriptReply::Done({{"keys", keys}, {"amount", ctx.args().Int("amount")}});
    });
    scripts.Register("spendThenRefuse", [](ScriptContext& ctx) {
      // The change comes before the refusal, so there is something to throw away.
      ctx.EditProfile()["HC"] = 0;
      return ScriptReply::Refused({{"success", false}});
    });
    // The return type is written out because the body has no return statement to deduce it from.
    scripts.Register("spendThenFail", [](ScriptContext& ctx) -> ScriptReply {
      ctx.EditProfile()["HC"] = 0;
      throw std::runtime_error("broken rule");
    });
    scripts.Register("spendEnergy", [](ScriptContext& ctx) {
      // A reference into the profile: the energy record is replaced by the one with the amount
      // taken off.
      auto& profile = ctx.EditProfile();
      profile["energyData"] = ctx.content().energy.Spent(profile["energyData"], ctx.args().Int("amount"), ctx.nowMs());
      return ScriptReply::Done({{"success", true}});
    });
    scripts.Register("spend", [](ScriptContext& ctx) {
      // Int rejects an amount that is missing, of the wrong type or too large, which the request
      // error test relies on.
      ctx.EditProfile()["HC"] = ctx.Profile()["HC"].get<int>() - ctx.args().Int("amount");
      return ScriptReply::Done({{"success", true}});
    });
    ASSERT_TRUE(server_->Start());
    client_ = MakeClient();
  }
};

TEST_F(ScriptTest, GetAllUserDataGivesANewPlayerTheStartingProfileWithFullEnergy) {
  const auto login = LoginDevice(client(), "device-1");
  // Moves the clock between login and the first read, so times set at login (energyTime,
  // startTime) can be told from the current time.
  now_ += 1234;
  const auto result = Script(client(), "getAllUserData");
  ASSERT_TRUE(result.functionResult);
  const nlohmann::json& profile = *result.functionResult;
  EXPECT_EQ(result.functionName, "getAllUserData");
  EXPECT_EQ(profile["id"], login.playerId);
  EXPECT_EQ(profile["time"], kStartMs + 1234);
  EXPECT_EQ(profile["HC"], 123);
  EXPECT_EQ(profile["SC"], 4567);
  EXPECT_EQ(profile["SK"], 2);
  EXPECT_EQ(profile["skills"], nlohmann::json::array({-1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(profile["equippedItems"].size(), 6u);
  EXPECT_EQ(profile["segments"], nlohmann::json::array({"all_players"}));
  const nlohmann::json energy = {
      {"energy", 20}, {"maxEnergy", 20}, {"rechargeDuration", 60000}, {"energyTime", kStartMs}};
  EXPECT_EQ(profile["energyData"], energy);
  EXPECT_EQ(profile["timeReward"]["startTime"], kStartMs);
  // Kept to compare with a later read: a profile made anew would be expected to have another seed.
  const auto seed = profile["timeReward"]["blueprintSeed"];
  EXPECT_TRUE(seed.is_number_integer());

  // The same profile comes back later: it was stored, not made again.
  now_ += 60000;
  const auto again = Script(client(), "getAllUserData").functionResult.value();
  EXPECT_EQ(again["timeReward"]["blueprintSeed"], seed);
  EXPECT_EQ(again["time"], kStartMs + 61234);
}

TEST_F(ScriptTest, GetAllUserDataBringsEnergyUpToDate) {
  LoginDevice(client(), "device-1");
  // Energy is spent a second after login, to show that recharging counts from the spending and not
  // from the account's start.
  now_ += 1000;
  Script(client(), "spendEnergy", {{"amount", 5}});
  // Sets the clock from the moment of spending instead of adding to it, so the elapsed times below
  // are not summed.
  const auto energyAfter = [this](std::int64_t elapsed) {
    now_ = kStartMs + 1000 + elapsed;
    return Script(client(), "getAllUserData").functionResult.value()["energyData"];
  };
  // One millisecond short of the first point.
  EXPECT_EQ(energyAfter(59999)["energy"], 15);
  const auto one = energyAfter(60000);
  EXPECT_EQ(one["energy"], 16);
  EXPECT_EQ(one["energyTime"], kStartMs + 1000 + 60000);
  const auto three = energyAfter(3 * 60000 + 500);
  // One point was credited at 60,000 ms, and two more follow. Moving energyTime on with each
  // credit keeps that first minute from being counted twice. The odd 500 ms are not lost, as
  // energyTime stays at the last full minute.
  EXPECT_EQ(three["energy"], 18);
  EXPECT_EQ(three["energyTime"], kStartMs + 1000 + 3 * 60000);
  // 15 + 100 would be 115; recharging stops at the maximum of 20.
  EXPECT_EQ(energyAfter(100 * 60000)["energy"], 20);
}

TEST_F(ScriptTest, PullInfoGivesTheServerClock) {
  LoginDevice(client(), "device-1");
  now_ += 777;
  EXPECT_EQ(Script(client(), "pullInfo").functionResult, nlohmann::json({{"playfabTime", kStartMs + 777}}));
}

TEST_F(ScriptTest, RequestErrorsAre1210AndChangeNothing) {
  LoginDevice(client(), "device-1");
  // The last amount is 2^32. Cut down to 32 bits it would become 0 and be accepted, so it must be
  // refused before it is converted.
  const struct {
    const char* what;
    backend::ExecuteScriptRequest request;
  } cases[] = {
      {"unknown script", {"noSuchScript"}},
      {"names are exact", {"getalluserdata"}},
      {"an unknown revision", {"pullInfo", {}, true, backend::ScriptRevisionSelection::Specific, 7}},
      {"a missing argument", {"spend", {}}},
      {"a wrong-typed argument", {"spend", {{"amount", "12"}}}},
      {"an argument beyond 32 bits", {"spend", {{"amount", 4294967296LL}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto error = AwaitError(client(), client().ExecuteScript(c.request));
    EXPECT_EQ(error.code, 1210);
  }
  // None of the refused spend calls touched the balance.
  EXPECT_EQ(Currencies(client()).at("HC"), 123);
  // The live revision, named, is accepted.
  EXPECT_TRUE(Script(client(), "pullInfo").functionResult);
  EXPECT_TRUE(Await(client(), client().ExecuteScript({"pullInfo", {}, true, backend::ScriptRevisionSelection::Specific, 1}))
                  .functionResult);
}

TEST_F(ScriptTest, ARefusalOrAFailingScriptKeepsNoneOfItsChanges) {
  LoginDevice(client(), "device-1");
  const auto refused = Script(client(), "spendThenRefuse");
  // A refusal is still a normal result: the client gets the script's own reply, and just the edit
  // is dropped.
  EXPECT_EQ(refused.functionResult, nlohmann::json({{"success", false}}));
  EXPECT_EQ(Currencies(client()).at("HC"), 123);

  // Has to exist before the failing call to catch its log line.
  engine::LogCapture log;
  const auto failed = Script(client(), "spendThenFail");
  EXPECT_FALSE(failed.functionResult);
  // The call itself succeeds and carries the failure in error, with no function result. The
  // exception's text is looked for in the server's log.
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->name, "ScriptFailed");
  EXPECT_TRUE(log.Contains("spendThenFail failed: broken rule", engine::LogLevel::Error));
  EXPECT_EQ(Currencies(client()).at("HC"), 123);

  // The contrast to the two above: a script that finishes keeps its change, 123 - 23 = 100.
  Script(client(), "spend", {{"amount", 23}});
  EXPECT_EQ(Currencies(client()).at("HC"), 100);
}

TEST_F(ScriptTest, ArgumentsReachTheScriptInTheOrderSent) {
  LoginDevice(client(), "device-1");
  nlohmann::ordered_json args;
  args["SC"] = 1;
  args["amount"] = 5;
  args["collectedItems"] = "a,b";
  args["sessionTicket"] = "t";
  args["version"] = "_1";
  // Last on purpose. Sorted keys would put "hash" before "sessionTicket", so its place in the
  // echoed list shows that the order was kept. The run hash depends on that order.
  args["hash"] = "h";
  const auto result = Script(client(), "echoArguments", args);
  EXPECT_EQ(result.functionResult,
            nlohmann::json({{"keys", {"SC", "amount", "collectedItems", "sessionTicket", "version", "hash"}}, {"amount", 5}}));
}

}  // namespace
}  // namespace backendtest
