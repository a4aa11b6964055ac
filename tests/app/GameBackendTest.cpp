/*
 * Tests how GameBackend::Open chooses its server: an empty address starts a local one inside the
 * data folder, and a given address is used as it is. Each test opens a backend on temporary
 * folders, and most log in through its client to show that it answers.
 */
#include "app/vantorra/GameBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "engine/core/Debug.h"
#include "tests/backend/BackendTestSupport.h"

namespace {

using backendtest::Await;
using backendtest::TempDir;

class GameBackendTest : public testing::Test {
 protected:
  // The engine is reset on both sides of each test so that no global state passes between them.
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  static backend::LoginResult Login(GameBackend& game, const std::string& deviceId) {
    backend::CombinedInfoRequestParams info;
    // Title data is requested so that a test can look at the content the server hands out.
    info.getTitleData = true;
    return Await(game.client(), game.client().LoginWithAndroidDeviceId({deviceId, true, info}));
  }
};

TEST_F(GameBackendTest, TheLocalServerKeepsItsAccountsInTheDataFolder) {
  TempDir data;
  std::string error;
  auto game = GameBackend::Open("", data.path(), error);
  ASSERT_TRUE(game) << error;
  EXPECT_TRUE(game->local());
  EXPECT_TRUE(game->url().starts_with("http://127.0.0.1:")) << game->url();
  EXPECT_TRUE(std::filesystem::exists(data.path() / "backend" / "backend.db"));

  const auto first = Login(*game, "device-1");
  EXPECT_TRUE(first.newlyCreated);
  const auto& titleData = first.infoResultPayload.titleData;
  EXPECT_TRUE(std::any_of(titleData.begin(), titleData.end(), [](const auto& e) { return e.first == "stages_1"; }))
      << "the game's own content, with the stage images the build encoded";
  // Closed before the same folder is opened again, so the second login can only find the account
  // through what was saved on disk.
  game->Close();

  auto again = GameBackend::Open("", data.path(), error);
  ASSERT_TRUE(again) << error;
  const auto second = Login(*again, "device-1");
  // The same device gets its old player back, which proves the account outlived the first server.
  EXPECT_FALSE(second.newlyCreated);
  EXPECT_EQ(second.playerId, first.playerId);
}

// The online autoplay's local server keeps the game's time: its replies follow the clock given.
TEST_F(GameBackendTest, TheLocalServerRunsOnTheClockItIsGiven) {
  TempDir data;
  std::string error;
  // Atomic, so the clock can be read from another thread while the test moves it.
  std::atomic<std::int64_t> now{1'800'000'000'000};
  auto game = GameBackend::Open("", data.path(), error, [&now] { return now.load(); });
  ASSERT_TRUE(game) << error;
  Login(*game, "device-clock");
  const auto serverTime = [&game] {
    const auto reply = Await(game->client(), game->client().ExecuteScript({"pullInfo", nlohmann::ordered_json::object()}));
    return (*reply.functionResult)["playfabTime"].get<std::int64_t>();
  };
  EXPECT_EQ(serverTime(), now.load());
  // The reply must go from 1'800'000'000'000 to exactly 1'800'000'090'000. A server that used the
  // system clock, or read the given one only at start, would fail.
  now += 90'000;
  EXPECT_EQ(serverTime(), now.load());
  game->Close();
}

TEST_F(GameBackendTest, AGivenAddressIsUsedAndNoServerStarts) {
  // Separate folders, so that anything a local server wrote would show up in gameData.
  TempDir serverData, gameData;
  backend::server::ServerOptions options;
  options.dataDir = serverData.path();
  backend::server::BackendServer server(options);
  ASSERT_TRUE(server.Start());

  std::string error;
  auto game = GameBackend::Open(server.url(), gameData.path(), error);
  ASSERT_TRUE(game) << error;
  EXPECT_FALSE(game->local());
  EXPECT_EQ(game->url(), server.url());
  EXPECT_TRUE(Login(*game, "device-1").newlyCreated);
  // A local server would have created this folder, as the first test shows.
  EXPECT_FALSE(std::filesystem::exists(gameData.path() / "backend"));
  game->Close();
  server.Stop();
}

TEST_F(GameBackendTest, ADataFolderThatCannotHoldTheDatabaseIsAnError) {
  TempDir data;
  // A plain file takes the name the backend folder needs, so the folder cannot be created.
  std::ofstream(data.path() / "backend") << "a file, not a folder";
  std::string error;
  // Capturing starts before Open so that the error logged during the failed start is seen.
  engine::LogCapture log;
  EXPECT_FALSE(GameBackend::Open("", data.path(), error));
  EXPECT_NE(error.find("did not start"), std::string::npos) << error;
  EXPECT_TRUE(log.Contains("backend: cannot start", engine::LogLevel::Error));
}

}  // namespace
