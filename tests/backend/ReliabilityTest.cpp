/*
 * Forks a child process that runs a backend server, kills it with SIGKILL, and checks that a
 * second server on the same data folder still has what the clients were told had succeeded. The
 * child reports its port through a pipe, and a client in the parent logs in, links an id and makes
 * a purchase against it. Only after the child is dead does the test start a server of its own and
 * compare.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

// Runs a backend server in a child process that the test can kill outright.
class ServerProcess {
 public:
  explicit ServerProcess(backend::server::ServerOptions options) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      backend::server::BackendServer server(std::move(options));
      const int port = server.Start() ? server.port() : 0;
      (void)!::write(fds[1], &port, sizeof port);
      // Keeps the child from returning into the test code that fork copied; SIGKILL ends it.
      for (;;) ::pause();
    }
    ::close(fds[1]);
    // Blocks until the child has started. If the child dies first, the read ends short and the
    // port is 0, the same as after a failed Start.
    if (pid_ < 0 || ::read(fds[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
    ::close(fds[0]);
  }
  ~ServerProcess() { Kill(); }

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // SIGKILL: no chance to flush or close anything.
  void Kill() {
    // Makes the destructor's second call do nothing. It also keeps 0 and -1 from kill, where they
    // mean whole groups of processes.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // Waiting makes sure the process has let go of the database before another server opens it.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class ReliabilityTest : public BackendTest {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
};

TEST_F(ReliabilityTest, AKilledServerKeepsEveryCommittedChange) {
  auto options = Options();
  // A fixed time, because the forked child has its own copy of memory and would not see later
  // changes to the test's clock.
  options.clock = [] { return kStartMs; };
  std::string playerId;
  {
    ServerProcess process(options);
    ASSERT_GT(process.port(), 0);
    backend::BackendClient device({process.url()});
    const auto login = LoginDevice(device, "device-1");
    playerId = login.playerId;
    Await(device, device.LinkCustomId({"00000077", false}));
    std::string error;
    const auto key = backend::ReceiptSigning::OpenKey(data_.path(), error);
    ASSERT_TRUE(key) << error;
    const std::string receipt = R"({"orderId":"GPA.9","productId":"com.ferrovane.vantorra.hc.large"})";
    Await(device, device.ValidatePurchaseReceipt({receipt, backend::ReceiptSigning::Sign(*key, receipt)}));
    EXPECT_EQ(Currencies(device).at("HC"), 123 + 1200);
    process.Kill();
    EXPECT_TRUE(device.WaitForIdle(kGenerous));
  }

  server_ = MakeServer();
  ASSERT_TRUE(server_->Start());
  client_ = MakeClient();
  const auto again = LoginDevice(client(), "device-1");
  EXPECT_FALSE(again.newlyCreated);
  EXPECT_EQ(again.playerId, playerId);
  EXPECT_EQ(again.infoResultPayload.virtualCurrency.at("HC"), 123 + 1200);
  EXPECT_EQ(Await(other(), other().LoginWithCustomId({"00000077", false, {}})).playerId, playerId);
  std::string error;
  const auto key = backend::ReceiptSigning::OpenKey(data_.path(), error);
  const std::string receipt = R"({"orderId":"GPA.9","productId":"com.ferrovane.vantorra.hc.large"})";
  // The order was recorded along with its 1200 HC, so the same signed receipt is refused as used.
  EXPECT_EQ(AwaitError(client(), client().ValidatePurchaseReceipt({receipt, backend::ReceiptSigning::Sign(*key, receipt)})).code,
            1022);
}

}  // namespace
}  // namespace backendtest
