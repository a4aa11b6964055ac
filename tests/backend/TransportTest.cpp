/*
 * Checks how the backend client turns HTTP replies into errors, using a local server with canned
 * answers. Each login goes over a real socket to a FakeServer, and AwaitError hands back the error
 * the caller would see. Unreadable replies must become InvalidReply and keep their HTTP status,
 * while a complete error record must arrive with its parts intact.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

// A stand-in server that answers every POST with a fixed reply.
class FakeServer {
 public:
  FakeServer(int status, std::string body) {
    // The handler copies status and body because it runs after the constructor's parameters are
    // gone.
    http_.Post(".*", [status, body](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    });
    // Binding to a free port before the thread starts means the port is known and cannot clash
    // with another server.
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::yield();
  }
  ~FakeServer() {
    // Stopping makes listen_after_bind return; without it join would wait forever, and destroying
    // a thread that was not joined would end the program.
    http_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server http_;
  std::thread thread_;
  int port_ = 0;
};

TEST(TransportTest, RepliesTheClientCannotReadAreInvalidRepliesNotCrashes) {
  engine::Engine::Reset();
  const struct {
    const char* what;
    int status;
    const char* body;
    int httpStatus;
  } cases[] = {
      {"not JSON", 200, "<html>", 200},
      {"no data object", 200, R"({"result": 1})", 200},
      {"data of the wrong shape", 200, R"({"data": {"playerId": 5, "sessionTicket": "t", "newlyCreated": true}})", 200},
      {"an error status without an error record", 502, "Bad Gateway", 502},
      {"an error record without a code", 400, R"({"error": {"message": "m"}})", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The client is declared after the server, so it is destroyed first, while the server still
    // runs.
    FakeServer fake(c.status, c.body);
    backend::BackendClient client({fake.url()});
    const auto error = AwaitError(client, client.LoginWithCustomId({"x", true, {}}));
    EXPECT_EQ(error.code, static_cast<int>(backend::ErrorCode::InvalidReply));
    EXPECT_EQ(error.httpStatus, c.httpStatus);
    EXPECT_FALSE(client.IsClientLoggedIn());
  }
  engine::Engine::Reset();
}

TEST(TransportTest, AnErrorRecordArrivesWithEveryPart) {
  engine::Engine::Reset();
  FakeServer fake(403, R"({"error": {"code": 1002, "name": "AccountBanned", "message": "banned", "details": {"until": 9}}})");
  backend::BackendClient client({fake.url()});
  const auto error = AwaitError(client, client.LoginWithCustomId({"x", true, {}}));
  EXPECT_EQ(error.code, 1002);
  EXPECT_EQ(error.errorCode(), backend::ErrorCode::AccountBanned);
  EXPECT_EQ(error.name, "AccountBanned");
  EXPECT_EQ(error.message, "banned");
  EXPECT_EQ(error.httpStatus, 403);
  // This text is not in the body; it is the standard phrase for status 403.
  EXPECT_EQ(error.httpStatusText, "Forbidden");
  EXPECT_EQ(error.details, nlohmann::json({{"until", 9}}));
  engine::Engine::Reset();
}

}  // namespace
}  // namespace backendtest
