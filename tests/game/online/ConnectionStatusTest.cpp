/*
 * Drives the connection monitor against the local backend and against StatusStub, a small HTTP
 * server whose answer each test chooses. PollAt swaps the monitor's host list and forces a check
 * through a pause and resume, so a test need not sit out the retry wait. The tests then read the
 * monitor's shared state: connected, attempt, currentHost, freeze and the screen shown. Others
 * cover time scale holds, restarts and the buttons on the screens.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestHarness.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

// A status host of the test's own: answers status.html with the body and status it is told.
class StatusStub {
 public:
  StatusStub() {
    server_.Get("/status.html", [this](const httplib::Request&, httplib::Response& res) {
      // The handler runs on the server's thread while the test changes the answer on its own, so
      // the mutex guards the body, the status and the count.
      std::lock_guard lock(mutex_);
      ++requests_;
      res.status = status_;
      res.set_content(body_, "text/plain");
    });
    // Binding before the thread starts makes the port known when the constructor returns, so
    // host() can be used at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~StatusStub() {
    // stop() makes the listen call return; without it the join would wait forever.
    server_.stop();
    thread_.join();
  }
  void Answer(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    status_ = status;
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::string host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::string body_ = "ok";
  int status_ = 200;
  int requests_ = 0;
  int port_ = 0;
};

class ConnectionStatusTest : public OnlineTest {
 protected:
  // The game in the menu, online.
  void InMenu() {
    StartGame();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu"; }));
  }
  // Points the monitor at `host` and runs one poll at once (as after a resume).
  void PollAt(const std::string& host) {
    Monitor().hosts = {host};
    engine::Engine::SetApplicationPaused(true);
    engine::Engine::SetApplicationPaused(false);
    // The condition is never true, so this runs its full limit of 6 and gives the check time to
    // finish.
    RunUntil([&] { return false; }, 6);
  }

  StatusStub stub;
};

TEST_F(ConnectionStatusTest, StatusAnswersAgainstTheBackend) {
  InMenu();
  EXPECT_TRUE(ConnectionStatus::connected);
  EXPECT_FALSE(Monitor().overlayCanvas->activeSelf());

  struct Case {
    const char* what;
    // A function, because the stub has to be given its answer just before this case's poll.
    std::function<std::string()> host;
    bool counted;  // one more failed attempt
  };
  // Only a successful status with exactly "ok" as its body counts as online: "OK", "ok" with a
  // line break and a 503 with "ok" all fail.
  const std::vector<Case> offline = {
      {"HTTP error", [this] { return server().url() + "/nothing/"; }, true},
      {"garbage", [this] { stub.Answer("<html>ok</html>"); return stub.host(); }, true},
      {"letter case", [this] { stub.Answer("OK"); return stub.host(); }, true},
      {"white space", [this] { stub.Answer("ok\n"); return stub.host(); }, true},
      {"HTTP error with ok", [this] { stub.Answer("ok", 503); return stub.host(); }, true},
      {"unreachable", [] { return std::string("http://127.0.0.1:9/"); }, true},
  };
  for (const auto& c : offline) {
    SCOPED_TRACE(c.what);
    const int before = Monitor().attempt;
    PollAt(c.host());
    EXPECT_FALSE(ConnectionStatus::connected);
    // The list has one host, so each failed poll is also the end of the list and adds one attempt.
    EXPECT_EQ(Monitor().attempt, before + 1);
    EXPECT_EQ(Monitor().currentHost, 0);
    EXPECT_TRUE(Monitor().IsShown(CSSreen::NotConnected));
    EXPECT_FALSE(Monitor().freeze);
  }
  // One good answer clears the attempts counted by all six cases.
  PollAt(server().url() + "/");
  EXPECT_TRUE(ConnectionStatus::connected);
  EXPECT_EQ(Monitor().attempt, 0);
  EXPECT_FALSE(Monitor().overlayCanvas->activeSelf());

  // Maintenance differs from being offline: it freezes the screen and ends the polling.
  ASSERT_TRUE(server().SetMaintenance(true));
  PollAt(server().url() + "/");
  EXPECT_FALSE(ConnectionStatus::connected);
  EXPECT_TRUE(Monitor().IsShown(CSSreen::UnderMaintenance));
  EXPECT_TRUE(Monitor().freeze);
  EXPECT_TRUE(Monitor().newVersionExist);
  // Polling has ended: the end of maintenance is not seen until a restart.
  ASSERT_TRUE(server().SetMaintenance(false));
  RunFor(30.f);
  EXPECT_FALSE(ConnectionStatus::connected);
  EXPECT_TRUE(Monitor().IsShown(CSSreen::UnderMaintenance));
}

TEST_F(ConnectionStatusTest, AFailingHostIsSkippedAtOnceAndOnlyTheLastCounts) {
  InMenu();
  const auto resume = [] {
    engine::Engine::SetApplicationPaused(true);
    engine::Engine::SetApplicationPaused(false);
  };
  const int before = stub.requests();
  Monitor().hosts = {"http://127.0.0.1:9/", stub.host()};
  resume();
  Frames(6);
  // One request within six frames shows that the monitor moved on from the dead host without a
  // retry wait, and the attempt count stays 0.
  EXPECT_EQ(stub.requests(), before + 1);
  EXPECT_TRUE(ConnectionStatus::connected);
  EXPECT_EQ(Monitor().currentHost, 1);
  EXPECT_EQ(Monitor().attempt, 0);

  // The host in use fails and it is the last one: one failed attempt, and back to the first.
  stub.Answer("", 500);
  resume();
  Frames(6);
  EXPECT_FALSE(ConnectionStatus::connected);
  EXPECT_EQ(Monitor().attempt, 1);
  EXPECT_EQ(Monitor().currentHost, 0);
}

TEST_F(ConnectionStatusTest, FailedChecksBackOff) {
  // The wait is half a second times attempt + 1, up to 30 s: attempt 10 gives 5.5 s, 59 just
  // reaches 30 s and 500 stays there.
  for (const auto& [attempt, wait] : std::vector<std::pair<int, float>>{{0, 0.5f}, {1, 1.f}, {10, 5.5f}, {59, 30.f}, {500, 30.f}}) {
    EXPECT_FLOAT_EQ(ConnectionStatus::RetryWait(attempt), wait) << attempt;
  }
  // The same on the wire: after the first failure the next check comes 1 s later, after the
  // second 1.5 s later.
  stub.Answer("down");
  // Set before the game starts, so that its first check already goes to the stub.
  ConnectionStatus::statusHosts = {stub.host()};
  StartGame();
  std::vector<double> checks;
  for (int frame = 0; frame < 200 && checks.size() < 3; ++frame) {
    Frame();
    // Notes the time in the frame where the stub's count has risen; the 0.11 s of tolerance below
    // allows for that rounding to frames.
    if (stub.requests() > static_cast<int>(checks.size())) checks.push_back(engine::Time::realtimeSinceStartup);
  }
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_NEAR(checks[1] - checks[0], 1.0, 0.11);
  EXPECT_NEAR(checks[2] - checks[1], 1.5, 0.11);
}

TEST_F(ConnectionStatusTest, TwentyFailuresRestartOutsideTheStartSceneOnly) {
  InMenu();
  int startLoads = 0;
  // The listener list outlives the test: the listener goes with it.
  struct Listener {
    int id;
    // The callback refers to startLoads, a local, so it must be off the list before the test
    // returns, after a failed ASSERT too.
    ~Listener() { engine::SceneManager::sceneLoaded().Remove(id); }
  } const listener{engine::SceneManager::sceneLoaded().Add([&](engine::Scene& scene, engine::LoadSceneMode) {
    // Build index 0 is the start scene.
    if (scene.buildIndex() == 0) ++startLoads;
  })};
  const auto* oldProfile = MyProfile::Instance();
  Monitor().hosts = {"http://127.0.0.1:9/"};
  // The limit is high because the waits grow: 1 + 1.5 + ... + 10 s between twenty failures is
  // about 105 s.
  ASSERT_TRUE(RunUntil([&] { return startLoads > 0; }, 4000));
  EXPECT_EQ(ActiveScene(), "start");
  EXPECT_NE(MyProfile::Instance(), oldProfile);
  // One failure may already have been counted since the restart, as the host is still dead.
  EXPECT_LE(Monitor().attempt, 1) << "the restart counts afresh";

  // In the start scene the monitor keeps polling without restarting.
  RunFor(400.f);
  // Still the one load from before: passing the limit again in the start scene does not reload it.
  EXPECT_EQ(startLoads, 1);
  EXPECT_GE(Monitor().attempt, ConnectionStatus::maxAttempt);

  // The long limit covers a retry wait that may have grown to 30 s by now.
  Monitor().hosts = {server().url() + "/"};
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu"; }, 1000));
  EXPECT_TRUE(Loaded());
}

// Offline play is frozen whatever else takes or drops a hold meanwhile, and the return of the
// connection releases it, also after a pause and resume while offline.
TEST_F(ConnectionStatusTest, OfflineFreezesPlayAndTheConnectionReleasesIt) {
  InMenu();
  EXPECT_EQ(engine::Time::timeScale, 1.f);
  stub.Answer("down");
  PollAt(stub.host());
  EXPECT_EQ(engine::Time::timeScale, 0.f);

  // Holds are kept by name, so dropping this one must not release the hold taken for being
  // offline.
  TimeScale::Pause("PausePopup");
  TimeScale::Resume("PausePopup");  // a popup closed behind the "not connected" screen
  EXPECT_EQ(engine::Time::timeScale, 0.f);
  TimeScale::Pause("PausePopup");  // and one that stays open
  engine::Engine::SetApplicationPaused(true);
  RunFor(2.f);
  engine::Engine::SetApplicationPaused(false);
  RunFor(2.f);
  EXPECT_EQ(engine::Time::timeScale, 0.f);

  // From here the monitor has to notice by its own retry; after so few failures the wait is still
  // short.
  stub.Answer("ok");
  RunFor(3.f);
  EXPECT_TRUE(ConnectionStatus::connected);
  EXPECT_FALSE(Monitor().IsShown(CSSreen::NotConnected));
  EXPECT_EQ(engine::Time::timeScale, 0.f) << "the open popup still holds play";
  TimeScale::Resume("PausePopup");
  EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(ConnectionStatusTest, AFixedScreenIsNeitherReplacedNorHiddenByTheConnection) {
  InMenu();
  // Banned is a fixed screen: the two screens asked for next do not replace it, and neither
  // HideAll(false) nor a good poll hides it. Only HideAll(true) does.
  Monitor().ShowScreen(CSSreen::Banned, false);
  Monitor().ShowScreen(CSSreen::NotConnected, false);
  Monitor().ShowScreen(CSSreen::AccountExist, false);
  Monitor().HideAll(false);
  PollAt(server().url() + "/");
  EXPECT_TRUE(ConnectionStatus::connected);
  EXPECT_TRUE(Monitor().IsShown(CSSreen::Banned));
  Monitor().HideAll(true);
  EXPECT_FALSE(Monitor().overlayCanvas->activeSelf());
}

TEST_F(ConnectionStatusTest, TheForcedUpdateValueDecidesTheNewVersionScreen) {
  StartGame();
  // The second number, 9, has no say in this build; the first equals its version, and only a
  // higher one forces an update.
  EXPECT_FALSE(VersionCheck::CheckNewVersion({1, 9})) << "a value equal to this build's version lets it run";
  EXPECT_FALSE(Monitor().overlayCanvas->activeSelf());
  // The value is JSON inside a string. A forced update stops the loading of the title data, so it
  // stays unloaded.
  TitleData::SetTitleData({{"forceUpdate", R"({"android": 2, "ios": 1})"}});
  EXPECT_FALSE(TitleData::loaded);
  EXPECT_TRUE(Monitor().IsShown(CSSreen::NewVersion));
  EXPECT_TRUE(Monitor().freeze);
  EXPECT_FALSE(ConnectionStatus::connected);
  EXPECT_TRUE(Monitor().newVersionExist);
}

TEST_F(ConnectionStatusTest, ALongAbsenceRestarts) {
  InMenu();
  struct Case {
    float away;
    bool restarts;
  };
  // The limit is 21600 s, six hours: exactly that long is still accepted, one second more
  // restarts.
  for (const Case c : {Case{21600.f, false}, Case{21601.f, true}}) {
    // Sets the pause state by hand to test TimeOut alone; the steps after the loop go through a
    // real pause and resume.
    ConnectionStatus::paused = true;
    ConnectionStatus::pauseTime = static_cast<float>(engine::Time::realtimeSinceStartup) - c.away;
    EXPECT_EQ(ConnectionStatus::TimeOut(), c.restarts) << c.away;
    ConnectionStatus::paused = false;
  }
  engine::Engine::SetApplicationPaused(true);
  engine::Engine::Step(21601.f);
  engine::Engine::SetApplicationPaused(false);
  // The resume only marks the restart; the start scene is active one frame later.
  EXPECT_TRUE(MyProfile::restarting);
  Frame();
  EXPECT_EQ(ActiveScene(), "start");
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu"; }));
}

TEST_F(ConnectionStatusTest, TheFatalErrorTextNamesTheCodeAndThePlayer) {
  StartGame();
  // Codes are padded to three digits, so 7 shows as 007 while 1234 stays whole. Before the login
  // the user id is a question mark. The second argument decides whether the screen freezes.
  Monitor().ShowNonProgressionError(7, false);
  EXPECT_EQ(Monitor().debugText->text(),
            "FATAL ERROR: 007\n\nUSER ID: ?\n\nSend this screenshot to " + ConnectionStatus::supportEmail);
  EXPECT_TRUE(Monitor().IsShown(CSSreen::DebugPopup));
  EXPECT_FALSE(Monitor().freeze);
  ASSERT_TRUE(RunUntil(Loaded));
  Monitor().ShowNonProgressionError(1234, true);
  EXPECT_EQ(Monitor().debugText->text(), "FATAL ERROR: 1234\n\nUSER ID: " + PlayerProfile::id +
                                              "\n\nSend this screenshot to " + ConnectionStatus::supportEmail);
  EXPECT_TRUE(Monitor().freeze);
}

TEST_F(ConnectionStatusTest, TheOtherLoginButtonRestarts) {
  InMenu();
  engine::UITestHarness ui(0.05f);
  Monitor().ShowScreen(CSSreen::OtherLogin, false);
  // The click hides the screen and loads the start scene, and the game then finds its own way back
  // to the menu.
  ASSERT_TRUE(ui.Click("ConnectionStatus/OverlayCanvas/OtherLogin/ButtonOtherLogin"));
  EXPECT_FALSE(Monitor().overlayCanvas->activeSelf());
  EXPECT_FALSE(Monitor().freeze);
  EXPECT_EQ(ActiveScene(), "start");
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu"; }));
}

TEST_F(ConnectionStatusTest, TheStoreAndQuitButtons) {
  StartGame();
  std::vector<std::string> log;
  engine::Debug::SetSink([&](const engine::LogEntry& entry) { log.push_back(entry.message); });
  engine::UITestHarness ui(0.05f);
  Monitor().ShowScreen(CSSreen::NewVersion, false);
  EXPECT_TRUE(ui.Click("ConnectionStatus/OverlayCanvas/NewVersion/ButtonStore"));
  // The sink is removed before the log is searched, so it cannot outlive the local list it writes
  // to.
  engine::Debug::SetSink(nullptr);
  EXPECT_NE(std::find(log.begin(), log.end(), "open link: " + Const::RateLinkAndroid()), log.end());

  // The new version screen is fixed and would keep its place, so the freeze is lifted by hand
  // before the next screen is shown.
  Monitor().freeze = false;
  Monitor().ShowScreen(CSSreen::Banned, false);
  EXPECT_TRUE(ui.Click("ConnectionStatus/OverlayCanvas/Banned/ButtonQuit"));
  EXPECT_TRUE(engine::Engine::isQuitting());
}

}  // namespace
}  // namespace onlinetest
