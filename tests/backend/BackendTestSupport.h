#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "backend/IdentityToken.h"
#include "backend/ReceiptSigning.h"
#include "backend/client/BackendClient.h"
#include "backend/server/BackendServer.h"
#include "engine/core/Engine.h"

namespace backendtest {

inline const std::filesystem::path kContent = VANTORRA_FIXTURES_DIR "/backend/content";
inline constexpr std::int64_t kStartMs = 1'718'035'200'000;  // the servers' clock at the start of a test
inline constexpr auto kGenerous = std::chrono::seconds(20);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-backend-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Waits for the client's workers (real network I/O), then runs one frame so that continuations
// queued for the main thread run; the task has completed by then.
template <class T>
engine::Task<T> Settle(backend::BackendClient& client, engine::Task<T> task) {
  EXPECT_TRUE(client.WaitForIdle(kGenerous)) << "a backend call did not finish";
  engine::Engine::Step(0.02f);
  EXPECT_TRUE(task.IsCompleted());
  return task;
}

// The call's result; a failure fails the test with the backend's error.
template <class T>
T Await(backend::BackendClient& client, engine::Task<T> task) {
  Settle(client, task);
  try {
    return task.Result();
  } catch (const backend::BackendCallError& e) {
    ADD_FAILURE() << "backend call failed: " << e.code() << " " << e.error().message;
  }
  return T{};
}

// The call's error; a success fails the test.
template <class T>
backend::BackendError AwaitError(backend::BackendClient& client, engine::Task<T> task) {
  Settle(client, task);
  try {
    task.Result();
    ADD_FAILURE() << "the backend call succeeded";
  } catch (const backend::BackendCallError& e) {
    return e.error();
  }
  return {};
}

// A started server on a free port with its own data folder and a clock the test moves, and a
// client of it.
class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    server_ = MakeServer();
    ASSERT_TRUE(server_->Start());
    client_ = MakeClient();
  }

  void TearDown() override {
    for (auto* client : {client_.get(), other_.get()}) {
      if (client) {
        EXPECT_TRUE(client->WaitForIdle(kGenerous));
      }
    }
    engine::Engine::Reset();
    other_.reset();
    client_.reset();
    if (server_) server_->Stop();
  }

  // Stops the server at once: the clients' kept-alive connections would hold it for their timeout.
  void StopServer() {
    for (auto* client : {client_.get(), other_.get()}) {
      if (client) client->CloseIdleConnections();
    }
    server_->Stop();
  }

  backend::server::ServerOptions Options() {
    backend::server::ServerOptions options;
    options.dataDir = data_.path();
    options.contentDir = kContent;
    options.builtTitleDataDir.clear();  // the fixture's title data is whole
    options.clock = [this] { return now_.load(); };
    return options;
  }

  std::unique_ptr<backend::server::BackendServer> MakeServer() {
    return std::make_unique<backend::server::BackendServer>(Options());
  }

  std::unique_ptr<backend::BackendClient> MakeClient(std::chrono::milliseconds requestTimeout = kGenerous) {
    backend::BackendClientOptions options;
    options.baseUrl = server_->url();
    options.requestTimeout = requestTimeout;
    return std::make_unique<backend::BackendClient>(options);
  }

  backend::BackendClient& client() { return *client_; }
  // A second device.
  backend::BackendClient& other() {
    if (!other_) other_ = MakeClient();
    return *other_;
  }

  static backend::CombinedInfoRequestParams EverythingInfo() {
    backend::CombinedInfoRequestParams info;
    info.getTitleData = true;
    info.getUserAccountInfo = true;
    info.getPlayerProfile = true;
    info.getUserVirtualCurrency = true;
    return info;
  }

  backend::LoginResult LoginDevice(backend::BackendClient& client, const std::string& deviceId) {
    return Await(client, client.LoginWithAndroidDeviceId({deviceId, true, EverythingInfo()}));
  }

  backend::ExecuteScriptResult Script(backend::BackendClient& client, const std::string& name,
                                      nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
    return Await(client, client.ExecuteScript({name, std::move(args)}));
  }

  backend::BackendError ScriptError(backend::BackendClient& client, const std::string& name,
                                    nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
    return AwaitError(client, client.ExecuteScript({name, std::move(args)}));
  }

  std::map<std::string, int> Currencies(backend::BackendClient& client) {
    backend::CombinedInfoRequestParams info;
    info.getUserVirtualCurrency = true;
    return Await(client, client.GetPlayerCombinedInfo({info})).infoResultPayload.virtualCurrency;
  }

  // Game-services tokens as the local sign-in mints them, with the server's identity key.
  std::string GameServicesToken(const std::string& userId, std::string_view use, std::int64_t lifetimeSeconds = 3600) {
    std::string error;
    const auto key = backend::IdentityToken::OpenKey(data_.path(), error);
    EXPECT_TRUE(key) << error;
    const std::int64_t now = now_.load() / 1000;
    return backend::IdentityToken::Mint(*key, {"local-sign-in", userId, "vantorra-client", now, now + lifetimeSeconds,
                                               std::string(use)});
  }

  TempDir data_;
  std::atomic<std::int64_t> now_{kStartMs};
  std::unique_ptr<backend::server::BackendServer> server_;
  std::unique_ptr<backend::BackendClient> client_;
  std::unique_ptr<backend::BackendClient> other_;
};

// A logged-in player on a server with the test-only script "testSetProfile", which puts profile
// fields in place for states that would take many calls to reach.
class ScriptedProfileTest : public BackendTest {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    server_ = MakeServer();
    server_->scripts().Register("testSetProfile", [](backend::server::ScriptContext& ctx) {
      for (const auto& [key, value] : ctx.args().raw().items()) ctx.EditProfile()[key] = value;
      return backend::server::ScriptReply::Done({{"success", true}});
    });
    ASSERT_TRUE(server_->Start());
    client_ = MakeClient();
    LoginDevice(client(), "device-1");
  }
  nlohmann::json Run(const std::string& name, nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
    return Script(client(), name, std::move(args)).functionResult.value();
  }
  nlohmann::json Profile() { return Run("getAllUserData"); }
};

}  // namespace backendtest
