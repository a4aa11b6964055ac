/*
 * Checks the channel for backend scripts: how NewScriptRequest builds a request from the static
 * session state, and how ExecuteScript turns a reply into a value, an exception, a forced login or
 * a restart. The fixture registers scripts that answer badly on purpose. Settled runs the game
 * until a task is done, and FailureCode uses it to read the error code.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/online/json/ScriptReplies.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

using Ferrovane::Json::SimpleCurrencyResponse;

// ordered_json keeps insertion order, so this shows whether a key was replaced where it stood or
// added at the end.
std::vector<std::string> Keys(const nlohmann::ordered_json& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  return keys;
}

class ChannelTest : public OnlineTest {
 protected:
  void AddScripts(backend::server::ScriptRegistry& scripts) override {
    using backend::server::ScriptReply;
    // Sends one member of a nested object and leaves out the rest, to show what the reader fills
    // in.
    scripts.Register("testPartial", [](backend::server::ScriptContext&) { return ScriptReply::Done({{"virtualCurrency", {{"HC", 7}}}}); });
    // "success" is read as a bool, so the string makes the reply unreadable although the script
    // itself succeeded.
    scripts.Register("testWrongType",
                     [](backend::server::ScriptContext&) { return ScriptReply::Done({{"success", "yes"}}); });
    // The call then ends without a function result, which the caller sees as code 1210.
    scripts.Register("testThrows", [](backend::server::ScriptContext&) -> ScriptReply {
      throw std::runtime_error("script failed");
    });
  }

  void TearDown() override {
    // -1 selects the live revision. The value is static, so a number left by a test would make
    // later tests ask for a fixed revision.
    TitleData::scriptVersion = -1;
    OnlineTest::TearDown();
  }

  // A logged-in session with the profile session in place, in the start scene.
  void LoggedIn() {
    StartGame();
    ASSERT_TRUE(RunUntil(Loaded));
  }

  template <class T>
  engine::Task<T> Settled(engine::Task<T> task) {
    RunUntil([&] { return task.IsCompleted(); }, 200);
    // Has to be EXPECT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(task.IsCompleted());
    return task;
  }

  template <class T>
  int FailureCode(engine::Task<T> task) {
    try {
      // Result rethrows the task's failure. Only BackendException is caught, so another kind, such
      // as a WireError, fails the test by itself.
      Settled(task).Result();
    } catch (const BackendException& e) {
      return e.code();
    }
    // Reached when the call succeeded. The 0 returned matches none of the codes the tests expect.
    ADD_FAILURE() << "the call did not fail with a backend error";
    return 0;
  }
};

TEST_F(ChannelTest, ArgumentMapsGetTheTicketAndVersionSetInPlace) {
  const auto empty = BackendUtils::NewScriptRequest("getAllUserData");
  // Before a login the ticket is still sent, as an empty string.
  EXPECT_EQ(empty.functionParameter, (nlohmann::ordered_json{{"sessionTicket", ""}, {"version", "_1"}}));
  EXPECT_EQ(Keys(empty.functionParameter), (std::vector<std::string>{"sessionTicket", "version"}));
  EXPECT_TRUE(empty.generateServerEvents);

  MyProfile::sessionTicket = "ticket-1";
  // The caller's "_9" is overwritten in its second place, while the missing ticket is appended
  // last.
  const auto own = BackendUtils::NewScriptRequest("openCrate", {{"crateType", "silver"}, {"version", "_9"}, {"openCount", 1}});
  EXPECT_EQ(Keys(own.functionParameter), (std::vector<std::string>{"crateType", "version", "openCount", "sessionTicket"}));
  EXPECT_EQ(own.functionParameter["version"], "_1");
  EXPECT_EQ(own.functionParameter["sessionTicket"], "ticket-1");
}

TEST_F(ChannelTest, ScriptVersionSelectsTheRevision) {
  struct Case {
    int scriptVersion;
    backend::ScriptRevisionSelection selection;
    int revision;
  };
  // Only -1 means live; 0 already counts as a specific revision.
  for (const Case c : {Case{-1, backend::ScriptRevisionSelection::Live, 0},
                       Case{0, backend::ScriptRevisionSelection::Specific, 0},
                       Case{3, backend::ScriptRevisionSelection::Specific, 3}}) {
    TitleData::scriptVersion = c.scriptVersion;
    const auto request = BackendUtils::NewScriptRequest("pullInfo");
    EXPECT_EQ(request.revisionSelection, c.selection) << c.scriptVersion;
    if (c.selection == backend::ScriptRevisionSelection::Specific) {
      EXPECT_EQ(request.specificRevision, c.revision);
    }
  }
}

TEST_F(ChannelTest, MissingReplyMembersAreZeroAndAWrongTypeFailsWithoutALogin) {
  LoggedIn();
  const auto partial = Settled(BackendUtils::ExecuteScript<SimpleCurrencyResponse>("testPartial")).Result();
  EXPECT_EQ(partial.virtualCurrency.HC, 7);
  EXPECT_EQ(partial.virtualCurrency.SC, 0);
  EXPECT_EQ(partial.blueprints, Ferrovane::Json::Blueprints{});
  EXPECT_FALSE(partial.success);

  const std::string ticket = MyProfile::sessionTicket;
  auto wrong = Settled(BackendUtils::ExecuteScript<SimpleCurrencyResponse>("testWrongType"));
  EXPECT_THROW(wrong.Result(), Ferrovane::Json::WireError);
  // Leaves time for a login to start, so the unchanged ticket below shows that none did.
  RunFor(2.f);
  EXPECT_TRUE(PlayerProfile::loaded) << "a parse error started a login";
  EXPECT_EQ(MyProfile::sessionTicket, ticket);
}

// Session errors cost the caller 500 ms, then one forced login runs and later calls carry its ticket.
TEST_F(ChannelTest, SessionErrorsForceOneNewLogin) {
  struct Case {
    const char* what;
    // Runs just before the call. The second case needs nothing here, since its script fails by
    // itself.
    std::function<void(ChannelTest&)> provoke;
    const char* script;
    int code;
  };
  const std::vector<Case> cases = {
      {"expired ticket", [](ChannelTest& t) { t.server().ExpireTickets(); }, "pullInfo", 1153},
      {"no function result", [](ChannelTest&) {}, "testThrows", 1210},
  };
  LoggedIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = MyProfile::sessionTicket;
    c.provoke(*this);
    int loginsStarted = 0;
    bool wasLoaded = true;
    auto call = BackendUtils::ExecuteScript<Ferrovane::Json::PulledInfo>(c.script);
    // Waits for three things: the call has ended, the profile is loaded again and the ticket is a
    // new one. The 200 frames keep a missing login from hanging the test.
    for (int i = 0; i < 200 && !(call.IsCompleted() && PlayerProfile::loaded && MyProfile::sessionTicket != before);
         ++i) {
      Frame();
      // Counts the change from loaded to not loaded, so one login that lasts many frames counts
      // once.
      if (wasLoaded && !PlayerProfile::loaded) ++loginsStarted;
      wasLoaded = PlayerProfile::loaded;
    }
    EXPECT_EQ(FailureCode(call), c.code);
    EXPECT_EQ(loginsStarted, 1);
    EXPECT_NE(MyProfile::sessionTicket, before);
    EXPECT_TRUE(PlayerProfile::loaded);
    const auto after = Settled(BackendUtils::ExecuteScript<Ferrovane::Json::PulledInfo>("pullInfo"));
    EXPECT_NO_THROW(after.Result());
    // Requests read the ticket when they are built, so new ones carry the new ticket without the
    // caller's help.
    EXPECT_EQ(BackendUtils::NewScriptRequest("pullInfo").functionParameter["sessionTicket"], MyProfile::sessionTicket);
  }
}

TEST_F(ChannelTest, ABanRestartsOutsideTheStartSceneAndOnlyFailsInIt) {
  LoggedIn();
  MyProfile::forcingSocialLogin = true;  // holds the splash in the start scene
  Frames(3);
  ASSERT_EQ(ActiveScene(), "start");
  ASSERT_TRUE(server_->BanAccount(PlayerProfile::id));
  // In the start scene the ban is just an error to the caller, and no restart begins.
  EXPECT_EQ(FailureCode(BackendUtils::ExecuteScript<Ferrovane::Json::PulledInfo>("pullInfo")), 1002);
  EXPECT_FALSE(MyProfile::restarting);
  EXPECT_EQ(ActiveScene(), "start");

  // Lifts the ban so that the game can go on to the menu, where the same error has to restart it.
  ASSERT_TRUE(server_->BanAccount(PlayerProfile::id, false));
  MyProfile::forcingSocialLogin = false;
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu"; }));
  ASSERT_TRUE(server_->BanAccount(PlayerProfile::id));
  const auto* oldProfile = MyProfile::Instance();
  // The caller gets the same code as before, but by the time the task has settled the start scene
  // is active.
  EXPECT_EQ(FailureCode(BackendUtils::ExecuteScript<Ferrovane::Json::PulledInfo>("pullInfo")), 1002);
  EXPECT_EQ(ActiveScene(), "start");
  EXPECT_NE(MyProfile::Instance(), oldProfile) << "the restart keeps the old session owner";
  // The login after the restart finds the account banned and shows so.
  ASSERT_TRUE(RunUntil([] { return Monitor().IsShown(CSSreen::Banned); }));
  EXPECT_FALSE(PlayerProfile::loaded);
}

// No LoggedIn here: without a session the call fails with 1074.
TEST_F(ChannelTest, ReceiptValidationNeedsALogin) {
  EXPECT_EQ(FailureCode(BackendUtils::ValidateGooglePlayPurchase({"{}", "sig"})), 1074);
}

}  // namespace
}  // namespace onlinetest
