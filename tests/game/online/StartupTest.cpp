#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestHarness.h"
#include "game/data/Const.h"
#include "game/data/PrefsWrapper.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

using engine::UITestHarness;

class StartupTest : public OnlineTest {
 protected:
  // A program start: fresh game state, the same data folder and backend.
  void Restart() {
    engine::MainThreadQueue::JoinWorkers();
    engine::Engine::Reset();
    ResetGame();
    client_->ForgetAllCredentials();  // a new process holds no session
    StartGame();
  }

  bool InMenu() { return RunUntil([] { return ActiveScene() == "menu"; }); }
};

TEST_F(StartupTest, AnEmptyDataFolderLogsInAndReachesTheMenuWithTheGameBehindIt) {
  StartGame();
  std::vector<float> fills;
  while (ActiveScene() == "start" && fills.size() < 2000) {
    fills.push_back(UITestHarness::FillOf("Splash/Progress/Fill"));
    Frame();
  }
  ASSERT_EQ(ActiveScene(), "menu");
  ASSERT_FALSE(fills.empty());
  for (std::size_t i = 1; i < fills.size(); ++i) {
    const float step = fills[i] - fills[i - 1];
    EXPECT_TRUE(step == 0.f || step == 0.25f) << "frame " << i << ": " << fills[i - 1] << " -> " << fills[i];
  }
  EXPECT_GE(fills.back(), 0.75f);

  auto* profile = MyProfile::Instance();
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(profile->newlyCreated);
  EXPECT_TRUE(profile->accountInfoReady);
  EXPECT_FALSE(PlayerProfile::id.empty());
  EXPECT_FALSE(MyProfile::sessionTicket.empty());
  EXPECT_TRUE(Loaded());
  EXPECT_FALSE(Catalog::Instance()->itemIds().empty());
  EXPECT_EQ(Catalog::Instance()->storeProductIds,
            (std::vector<std::string>{"com.ferrovane.vantorra.hc.small", "com.ferrovane.vantorra.hc.large"}));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("deviceId")) << "the device's own id needs no stored copy";

  // The game scene loads behind the menu through the activation gate; the loader then goes.
  ASSERT_TRUE(RunUntil(
      [] {
        auto* game = engine::SceneManager::GetSceneByName("game");
        return game && game->isLoaded();
      },
      100));
  EXPECT_EQ(ActiveScene(), "menu");
  Frame();
  EXPECT_FALSE(UITestHarness::IsShown("GameLoader"));

  const std::string player = PlayerProfile::id;
  Restart();
  ASSERT_TRUE(InMenu());
  EXPECT_EQ(PlayerProfile::id, player);
  EXPECT_FALSE(MyProfile::Instance()->newlyCreated);
}

TEST_F(StartupTest, TheLoginWaitsForTheConnection) {
  ConnectionStatus::statusHosts = {"http://127.0.0.1:9/"};
  StartGame();
  RunFor(5.f);
  EXPECT_FALSE(ConnectionStatus::connected);
  EXPECT_FALSE(BackendUtils::IsClientLoggedIn());
  EXPECT_TRUE(Monitor().IsShown(CSSreen::NotConnected));
  Monitor().hosts = {server().url() + "/"};
  ASSERT_TRUE(InMenu());
}

// After five failed loads the debug screen says so; the load goes on trying, more slowly, and
// the game starts once the profile comes.
TEST_F(StartupTest, AProfileThatDoesNotLoadShowsTheDebugScreenAndKeepsTrying) {
  failProfile = true;
  StartGame();
  std::vector<double> calls;  // real time of each attempt
  double shown = -1.0;
  for (int frame = 0; frame < 600 && calls.size() < 7; ++frame) {
    Frame();
    if (profileCalls.load() > static_cast<int>(calls.size())) calls.push_back(engine::Time::realtimeSinceStartup);
    if (shown < 0 && Monitor().IsShown(CSSreen::DebugPopup)) shown = engine::Time::realtimeSinceStartup;
  }
  ASSERT_EQ(calls.size(), 7u);
  // 500, 1000, 1500 and 2000 ms between the five attempts, then 2500 ms before the screen, and
  // 5 s after the sixth; each reply takes a few frames on top (one per awaiting level).
  const std::vector<double> waits = {0.5, 1.0, 1.5, 2.0, 2.5, 5.0};
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    EXPECT_GE(calls[i + 1] - calls[i], waits[i]) << "after attempt " << i + 1;
    EXPECT_LE(calls[i + 1] - calls[i], waits[i] + 0.3) << "after attempt " << i + 1;
  }
  EXPECT_GE(shown, calls[4] + 2.5);
  EXPECT_LE(shown, calls[5]);
  EXPECT_EQ(Monitor().debugText->text(), MyProfile::kProfileErrorText);

  failProfile = false;
  ASSERT_TRUE(InMenu());
  EXPECT_FALSE(Monitor().IsShown(CSSreen::DebugPopup));
}

TEST_F(StartupTest, ProfileRetryWaitsGrowAndAreCapped) {
  const std::vector<int> expected = {500, 1000, 1500, 2000, 2500, 5000, 10000, 15000, 20000, 25000, 30000, 30000};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(MyProfile::ProfileRetryWait(static_cast<int>(i)), expected[i]) << i;
  }
}

// The stored id may be an adopted account's: a login that fails because the backend could not
// be reached keeps it; one the backend refuses drops it; a ban keeps it and shows the banned screen.
TEST_F(StartupTest, AFailedDeviceLoginKeepsTheStoredIdUnlessTheBackendRefusedIt) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool kept;
    bool banned;
  };
  std::unique_ptr<backend::BackendClient> unreachable;
  const std::vector<Case> cases = {
      {"transport error",
       [&] {
         backend::BackendClientOptions options;
         options.baseUrl = "http://127.0.0.1:9";
         unreachable = std::make_unique<backend::BackendClient>(options);
         BackendUtils::SetClient(unreachable.get());
       },
       true, false},
      {"refused", [] { MyProfile::titleId = "another-game"; }, false, false},
      {"banned",
       [this] {
         const auto login = LoginDevice(other(), "adopted-id");
         ASSERT_TRUE(server().BanAccount(login.playerId));
       },
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::MainThreadQueue::JoinWorkers();
    engine::Engine::Reset();
    ResetGame();
    BackendUtils::SetClient(client_.get());
    client_->ForgetAllCredentials();
    PrefsWrapper::SetString("deviceId", "adopted-id");
    c.arrange();
    StartGame();
    RunFor(3.f);
    EXPECT_EQ(PrefsWrapper::HasKey("deviceId"), c.kept);
    EXPECT_FALSE(PlayerProfile::loaded);
    EXPECT_EQ(Monitor().IsShown(CSSreen::Banned), c.banned);
  }
  BackendUtils::SetClient(client_.get());
}

TEST_F(StartupTest, ARequiredUpdateKeepsTheGameOnTheNewVersionScreen) {
  // This build is older than the backend's "forceUpdate" (android 1) allows.
  Const::forceUpdateVersion = 0;
  StartGame();
  RunFor(5.f);
  EXPECT_TRUE(PlayerProfile::loaded);
  EXPECT_FALSE(TitleData::loaded);
  EXPECT_EQ(ActiveScene(), "start");
  EXPECT_TRUE(Monitor().IsShown(CSSreen::NewVersion));
  EXPECT_TRUE(Monitor().freeze);
}

}  // namespace
}  // namespace onlinetest
