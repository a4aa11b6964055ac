/*
 * Checks web requests, the analytics log and application facts against real resources: an HTTP
 * server on the loopback address and files in a temporary folder. The fixture resets the engine
 * and the analytics state, redirects the data path and collects log messages, so tests can assert
 * on what was logged as well as on what was returned. Web results need the workers joined and then
 * an engine step, an order the fixture's request helper keeps for every test.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "services/AnalyticsService.h"
#include "services/AppInfo.h"
#include "services/WebRequest.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-services-XXXXXX").string();
    // mkdtemp creates the folder and replaces the XXXXXX in place, so it needs a writable buffer;
    // the finished name is copied into path_.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class ServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Application::SetPersistentDataPath(folder_.path());
    services::AnalyticsService::ResetForTests();
    // The sink captures this, so TearDown has to remove it before the fixture and its log_ are
    // destroyed.
    engine::Debug::SetSink([this](const engine::LogEntry& entry) { log_.push_back(entry.message); });
  }
  void TearDown() override {
    engine::Debug::SetSink(nullptr);
    engine::Engine::Reset();
  }

  // Makes an asynchronous request synchronous. Joining the workers waits for the network part to
  // end, and the step then runs the main thread work that completes the task; reading the result
  // before both would be too early. The timeout is 3 seconds.
  services::WebResponse Get(const std::string& url) {
    auto task = services::WebRequest::Get(url, std::chrono::milliseconds(3000));
    engine::MainThreadQueue::JoinWorkers();
    engine::Engine::Step(0.02f);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }

  // Parses each line on its own, so an event spread over two lines throws and fails the test. A
  // file that doesn't exist gives an empty list.
  static std::vector<nlohmann::json> Lines() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(services::AnalyticsService::File());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  TempFolder folder_;
  std::vector<std::string> log_;
};

TEST_F(ServicesTest, WebGetGivesTheStatusAndBodyOrTheNetworkError) {
  httplib::Server server;
  server.Get("/status.html", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("ok " + req.get_param_value("r"), "text/plain");
  });
  server.Get("/down.html", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_content("busy", "text/plain");
  });
  // The system picks a free port, and binding before the thread starts means the number is known
  // when the URLs are built.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { server.listen_after_bind(); });
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  // The handler echoes r, so the body proves that the query string reached the server with its
  // leading zeros intact.
  const auto ok = Get(base + "/status.html?r=00000000420000000007");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "ok 00000000420000000007");
  EXPECT_TRUE(ok.ok());
  const auto down = Get(base + "/down.html");
  EXPECT_EQ(down.status, 503);
  EXPECT_TRUE(down.httpError());
  EXPECT_EQ(Get(base + "/missing.html").status, 404);
  server.stop();
  // The thread uses server by reference, so it must end before server goes out of scope.
  listener.join();

  // The first address worked a moment ago but nothing listens there now; the other two can't be
  // requested at all. All three must come back as network errors with a message, not as HTTP
  // statuses.
  for (const std::string& url : {base + "/status.html", std::string("not a url"), std::string("http://")}) {
    const auto failed = Get(url);
    EXPECT_TRUE(failed.networkError()) << url;
    EXPECT_FALSE(failed.error.empty()) << url;
  }
}

TEST_F(ServicesTest, AnalyticsAppendsOneJsonLinePerEvent) {
  services::AnalyticsService::CustomEvent("AppStart");
  services::AnalyticsService::SetUserId("player-1");
  // The quotes and the line break have to be escaped in the file, or this one event would break
  // the rule of one line each.
  services::AnalyticsService::CustomEvent("battle.0", {{"SC", 10}, {"stageName", "a \"quoted\"\nname"}});
  services::AnalyticsService::Transaction("hc_pack_1", 1.99, "USD");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // The first event was sent before SetUserId, so its user is present but empty; later ones carry
  // the id.
  EXPECT_EQ(lines[0], (nlohmann::json{{"event", "AppStart"}, {"user", ""}}));
  EXPECT_EQ(lines[1]["params"]["stageName"], "a \"quoted\"\nname");
  EXPECT_EQ(lines[1]["user"], "player-1");
  EXPECT_EQ(lines[2]["transaction"], "hc_pack_1");
  struct stat info {};
  ASSERT_EQ(::stat(services::AnalyticsService::File().c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner,
  // nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ServicesTest, AnalyticsThatCannotWriteLogsAndGoesOn) {
  // A data folder that cannot exist: its parent is a file.
  std::ofstream(folder_.path() / "file") << "x";
  engine::Application::SetPersistentDataPath(folder_.path() / "file" / "data");
  services::AnalyticsService::CustomEvent("AppStart");
  ASSERT_FALSE(log_.empty());
  EXPECT_NE(log_.back().find("Analytics: cannot open"), std::string::npos);
}

TEST_F(ServicesTest, AppFacts) {
  EXPECT_EQ(services::AppInfo::version(), engine::Application::version());
  EXPECT_EQ(services::AppInfo::productName(), "Vantorra");
  services::AppInfo::OpenURL("https://example.invalid/store");
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "open link: https://example.invalid/store");
  services::AppInfo::SetKeepScreenAwake(true);
  EXPECT_TRUE(services::AppInfo::keepScreenAwake());
  services::AppInfo::SetKeepScreenAwake(false);
  EXPECT_FALSE(services::AppInfo::keepScreenAwake());
  EXPECT_FALSE(engine::Engine::isQuitting());
  services::AppInfo::Quit();
  EXPECT_TRUE(engine::Engine::isQuitting());
}

}  // namespace
