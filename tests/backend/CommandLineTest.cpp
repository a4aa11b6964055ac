/*
 * Covers the server's command line in both its uses: starting a server on a port, and applying
 * operator actions to a data folder. The first two tests only parse. The last applies parsed
 * actions to the folder of a server already running in the same process, then looks at that server
 * over HTTP and through a logged-in client. Parsing and applying are separate steps that can each
 * fail with a message.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "backend/server/ServerCommandLine.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::server::ServerCommandLine;

TEST(ServerCommandLineTest, ParsesServingAndOperatorForms) {
  std::string error;
  const auto serve = ServerCommandLine::Parse({"--port", "0", "--data-dir", "/tmp/d", "--content-dir", "/c"}, error);
  ASSERT_TRUE(serve) << error;
  // Port 0 counts as a port that was given; the operator form below leaves the port unset, which
  // is a different state.
  EXPECT_EQ(serve->port, 0);
  EXPECT_FALSE(serve->HasAdminActions());
  EXPECT_EQ(serve->Options().dataDir, "/tmp/d");
  EXPECT_EQ(serve->Options().contentDir, "/c");

  // Repeated options add up in the order given, so two --ban options yield A, then B. With an
  // action present, --port is no longer needed.
  const auto admin = ServerCommandLine::Parse(
      {"--data-dir", "d", "--maintenance", "on", "--ban", "A", "--ban", "B", "--unban", "C", "--expire-tickets", "all"},
      error);
  ASSERT_TRUE(admin) << error;
  EXPECT_FALSE(admin->port);
  EXPECT_EQ(admin->maintenance, true);
  EXPECT_EQ(admin->ban, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(admin->unban, (std::vector<std::string>{"C"}));
  EXPECT_EQ(admin->expireTickets, "all");
}

TEST(ServerCommandLineTest, RefusesWhatItCannotUse) {
  // Messages are matched by a fragment, so their wording may grow around it. 70000 is a number but
  // lies above 65535, the highest port, and gets the same message as "ten".
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--port", "8080"}, "--data-dir is required"},
      {{"--data-dir", "d"}, "give --port"},
      {{"--port", "70000", "--data-dir", "d"}, "--port needs a number"},
      {{"--port", "ten", "--data-dir", "d"}, "--port needs a number"},
      {{"--data-dir", "d", "--maintenance", "maybe"}, "on or off"},
      {{"--data-dir", "d", "--verbose", "1"}, "unknown option --verbose"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"serve"}, "unexpected argument serve"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ServerCommandLine::Parse(c.args, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The operator's switches reach a running server through its database.
class OperatorSwitchTest : public BackendTest {
 protected:
  // Repeats the base setup instead of calling it, because the clock has to be chosen before the
  // server is built. Moving now_ therefore has no effect on this server.
  void SetUp() override {
    engine::Engine::Reset();
    auto options = Options();
    options.clock = nullptr;  // the command line stamps with the real clock
    server_ = std::make_unique<backend::server::BackendServer>(options);
    ASSERT_TRUE(server_->Start());
    client_ = MakeClient();
  }

  // Puts the running server's own data folder in front of the arguments, since that folder is all
  // the two sides share. A failed assertion here leaves only this helper, and the calling test
  // carries on.
  void Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", data_.path().string()});
    std::string error;
    const auto line = ServerCommandLine::Parse(args, error);
    ASSERT_TRUE(line) << error;
    ASSERT_TRUE(line->ApplyAdminActions(error)) << error;
  }
};

TEST_F(OperatorSwitchTest, MaintenanceBansAndExpiryTakeEffectAtOnce) {
  httplib::Client http(server_->url());
  Run({"--maintenance", "on"});
  EXPECT_EQ(http.Get("/status.html")->body, "um");
  Run({"--maintenance", "off"});
  EXPECT_EQ(http.Get("/status.html")->body, "ok");

  const auto login = LoginDevice(client(), "device-1");
  Run({"--expire-tickets", login.playerId});
  EXPECT_EQ(ScriptError(client(), "pullInfo").code, 1153);
  // Logs in again for a fresh ticket; with the expired one, the next call could not show that the
  // ban itself gives 1002.
  LoginDevice(client(), "device-1");
  Run({"--ban", login.playerId});
  EXPECT_EQ(ScriptError(client(), "pullInfo").code, 1002);
  // The player's script works again without another login in between.
  Run({"--unban", login.playerId});
  EXPECT_TRUE(Script(client(), "pullInfo").functionResult);

  std::string error;
  // Parsing accepts any id, as it does not look accounts up; the unknown one is found out only
  // when the actions are applied.
  const auto unknown = ServerCommandLine::Parse({"--data-dir", data_.path().string(), "--ban", "NOBODY"}, error);
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->ApplyAdminActions(error));
  EXPECT_NE(error.find("no account NOBODY"), std::string::npos);
}

}  // namespace
}  // namespace backendtest
