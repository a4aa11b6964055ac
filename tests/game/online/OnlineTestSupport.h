#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "game/data/Catalog.h"
#include "game/data/Const.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/TimeScale.h"
#include "game/online/BackendUtils.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/FreshStart.h"
#include "game/online/MyProfile.h"
#include "game/online/json/PlayerProfile.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/GameScenes.h"
#include "services/AnalyticsService.h"
#include "tests/backend/BackendTestSupport.h"

namespace onlinetest {

// The game's online services against a real local backend on a free loopback port, with a data
// folder of the test's own. Frames step a manual 50 ms each; before each one the background
// calls of the last finish, so every run takes the same steps.
class OnlineTest : public backendtest::BackendTest {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    std::filesystem::copy(backendtest::kContent, content_.path(), std::filesystem::copy_options::recursive);
    EditContent(content_.path());
    auto options = Options();
    options.contentDir = content_.path();
    server_ = std::make_unique<backend::server::BackendServer>(options);
    // "getAllUserData" answers a reply that does not parse while the test says so.
    auto original = *server_->scripts().Find("getAllUserData");
    server_->scripts().Register("getAllUserData", [this, original](backend::server::ScriptContext& ctx) {
      ++profileCalls;
      if (failProfile) return backend::server::ScriptReply::Done({{"HC", "not a number"}});
      return original(ctx);
    });
    AddScripts(server_->scripts());
    ASSERT_TRUE(server_->Start());
    client_ = MakeClient();
    engine::Application::SetPersistentDataPath(gameData_.path());
    ResetGame();
    BackendUtils::SetClient(client_.get());
    ConnectionStatus::statusHosts = {server_->url() + "/"};
    game::RegisterScenes();
    game::RegisterAssetTemplates();
  }

  void TearDown() override {
    engine::MainThreadQueue::JoinWorkers();
    engine::Engine::Reset();
    ResetGame();
    BackendUtils::SetClient(nullptr);
    ConnectionStatus::statusHosts.clear();
    BackendTest::TearDown();
  }

  // Changes to the backend's content (a copy of the fixture's), before the server starts.
  virtual void EditContent(const std::filesystem::path&) {}
  // Test-only server scripts, registered before the server starts.
  virtual void AddScripts(backend::server::ScriptRegistry&) {}

  // Everything a fresh start of the program would begin with (the data folder stays).
  void ResetGame() {
    ResetToFreshStart(gameData_.path());
    engine::PlayerPrefs::SetInt("tutorial", 1);  // the first tutorial run is not part of these flows
  }

  void Frame(float dt = 0.05f) {
    engine::MainThreadQueue::JoinWorkers();
    engine::Engine::Step(dt);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Steps until `done` holds, at most `limit` frames; whether it held.
  bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }
  // Steps `seconds` of manual time.
  void RunFor(float seconds) { Frames(static_cast<int>(seconds / 0.05f + 0.5f)); }

  void StartGame() {
    engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Start));
    Frame();
  }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
  static bool Loaded() { return PlayerProfile::loaded && TitleData::loaded && Catalog::loaded; }
  static ConnectionStatus& Monitor() { return *ConnectionStatus::Instance(); }

  // Stops the server; StartBackend starts it again on the same port with the same data and the
  // test's scripts.
  void StopBackend() {
    port_ = server_->port();
    StopServer();
  }
  void StartBackend() {
    auto options = Options();
    options.contentDir = content_.path();
    options.port = port_;
    server_ = std::make_unique<backend::server::BackendServer>(options);
    AddScripts(server_->scripts());
    ASSERT_TRUE(server_->Start());
  }

  // The test-only script "testSetProfile": stores the fields it is given in the caller's profile.
  static void AddSetProfileScript(backend::server::ScriptRegistry& scripts) {
    scripts.Register("testSetProfile", [](backend::server::ScriptContext& ctx) {
      for (const auto& [key, value] : ctx.args().raw().items())
        if (key != "sessionTicket" && key != "version") ctx.EditProfile()[key] = value;
      return backend::server::ScriptReply::Done({{"success", true}});
    });
  }
  // Stores the fields on the server (through "testSetProfile") and loads the profile again, as the
  // game does at login.
  void SetProfile(nlohmann::ordered_json fields) {
    Script(client(), "testSetProfile", std::move(fields));
    const auto reply = Script(client(), "getAllUserData");
    PlayerProfile::SetData(Ferrovane::Json::FromJson<Ferrovane::Json::PlayerProfile>(*reply.functionResult));
  }


 public:
  backend::server::BackendServer& server() { return *server_; }

 protected:

  backendtest::TempDir content_;
  backendtest::TempDir gameData_;
  std::atomic<bool> failProfile{false};
  std::atomic<int> profileCalls{0};
  int port_ = 0;  // of the stopped server
};

}  // namespace onlinetest
