/*
 * Plays badly behaved clients against a running server and checks that they are refused or cut off
 * while others are still served. RawConnection writes bytes straight to a socket, with Post and
 * Chunked building the request text, and Trickler drives one from its own thread to send a request
 * that never ends. RawPost goes through httplib instead, for requests that are sound as HTTP but
 * carry a bad body or ticket. The server must be listening before a raw connection is made, since
 * the constructor connects. Several tests finish with a fresh login to show that the refusal did
 * the server no harm.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "backend/Protocol.h"
#include "backend/server/ApiError.h"
#include "backend/server/RequestBody.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::ErrorCode;

// A plain TCP connection to the server, for what the client library never sends.
class RawConnection {
 public:
  // Connects at once and records failure in connected_ instead of throwing. The system can
  // complete a TCP connect before the server accepts it, so a connection the server turns away
  // shows up as a later close, not as a failed connect.
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { ::close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
  // connection into an error return; without it SIGPIPE would end the whole test program. True
  // means the system took the bytes, not that the server read them.
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Closes the sending half only: the server sees the end of the input, and its reply can still be
  // read.
  void FinishSending() { ::shutdown(fd_, SHUT_WR); }
  // Everything the server sends until it closes the connection (or `limit` passes).
  std::string ReadUntilClosed(std::chrono::milliseconds limit = kGenerous) {
    std::string received;
    char buffer[4096];
    // The limit applies to each wait for more bytes, not to the whole reply. A recv() of 0 is an
    // orderly close and a negative one an error such as a reset; both end the reading.
    while (Readable(limit)) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
  }
  // poll() also reports a hang-up or an error, so a closed connection counts as readable. Only the
  // time running out gives false.
  bool Readable(std::chrono::milliseconds wait) const {
    pollfd fd{fd_, POLLIN, 0};
    return ::poll(&fd, 1, static_cast<int>(wait.count())) > 0;
  }
  // True when the server has closed its side (nothing more will come).
  bool ClosedByServer(std::chrono::milliseconds wait) {
    char byte;
    // MSG_PEEK leaves the byte in the queue, so asking does not eat the start of a reply. Unread
    // data ahead of the close gives false, and so does silence for the whole wait.
    return Readable(wait) && ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// A client that sends a request a byte at a time and never finishes it, until the server gives up
// on it or `bytes` have gone.
class Trickler {
 public:
  // At 20 ms a byte the default 4000 bytes last at least 80 seconds, unless the server closes the
  // connection or the destructor stops it.
  Trickler(int port, int bytes = 4000) : connection_(port) {
    thread_ = std::thread([this, bytes] {
      // The header line is left open and no blank line follows, so the server never sees the end
      // of the headers.
      bool open = connection_.Send("POST /client/script HTTP/1.1\r\nHost: x\r\nX-Slow: ");
      for (int i = 0; open && i < bytes && !stop_; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // pacing, not a measurement
        open = connection_.Send("x");
      }
      // Only a failed send counts as being cut off; running out of bytes or being stopped leaves
      // this false.
      cutOff_ = !open;
    });
  }
  // The thread notices the flag after its current pause. It has to be joined before connection_ is
  // destroyed, because it is still sending on that socket.
  ~Trickler() {
    stop_ = true;
    thread_.join();
  }
  // Waits until it stopped; true when the server ended it.
  bool WaitCutOff() {
    thread_.join();
    // The destructor joins again, and joining a thread that was already joined throws, so an empty
    // one takes its place.
    thread_ = std::thread([] {});
    return cutOff_;
  }

 private:
  RawConnection connection_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> cutOff_{false};
  std::thread thread_;
};

// Nested(3) is "[[[]]]": the depth is the number of pairs and the text is twice as long.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Each extra header must bring its own "\r\n". "Connection: close" makes the server hang up after
// replying, which is what ends ReadUntilClosed.
std::string Post(const char* path, const std::string& body, const std::string& extraHeaders = "") {
  return std::string("POST ") + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + backend::protocol::kTitleHeader +
         ": " + backend::protocol::kDefaultTitleId + "\r\nContent-Type: application/json\r\n" + extraHeaders +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Each chunk is its size in hex, a line end, the data and another line end, so 65536 bytes are
// announced as "10000". A chunk in the list must not be empty, since size 0 marks the end of the
// body; without finished that mark is left out.
std::string Chunked(const char* path, const std::vector<std::string>& chunks, bool finished) {
  std::string request = std::string("POST ") + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" +
                        backend::protocol::kTitleHeader + ": " + backend::protocol::kDefaultTitleId +
                        "\r\nTransfer-Encoding: chunked\r\n\r\n";
  char size[32];
  for (const auto& chunk : chunks) {
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    request += size + chunk + "\r\n";
  }
  if (finished) request += "0\r\n\r\n";
  return request;
}

class HostileClientTest : public BackendTest {
 protected:
  // The server still answers: a fresh login works.
  void ExpectServing() {
    // A new client, so the check does not lean on a connection or session that the test already
    // had.
    backend::BackendClient fresh({server_->url()});
    EXPECT_FALSE(Await(fresh, fresh.LoginWithCustomId({"still-there", true, {}})).playerId.empty());
  }
  // An empty ticket leaves the header out altogether. The result is false when no reply came, so
  // callers check it before ErrorCodeOf, which dereferences it.
  httplib::Result RawPost(const char* path, const std::string& body, const std::string& ticket = "") {
    httplib::Client http("127.0.0.1", server_->port());
    httplib::Headers headers = {{backend::protocol::kTitleHeader, backend::protocol::kDefaultTitleId}};
    if (!ticket.empty()) headers.emplace(backend::protocol::kTicketHeader, ticket);
    return http.Post(path, headers, body, "application/json");
  }
  // Gives 0 when the body is not a JSON object or holds no error.
  static int ErrorCodeOf(const httplib::Result& result) {
    const auto body = nlohmann::json::parse(result->body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].value("code", 0) : 0;
  }
};

TEST(RequestBodyTest, RefusesDepthAndSizeBeforeBuildingAnything) {
  using backend::server::RequestBody;
  // The outer object, the array and the inner object make 3. Brackets inside strings don't count,
  // not even the one after an escaped quote.
  EXPECT_EQ(RequestBody::Depth(R"({"a": [1, {"b": "[[[{{{"}], "c": "\"]"})"), 3);
  // The object itself is one level, so this is exactly kMaxDepth and still accepted; the first
  // refused row goes one deeper.
  EXPECT_EQ(RequestBody::Parse(R"({"a": )" + Nested(RequestBody::kMaxDepth - 1) + "}")["a"].size(), 1u);
  const struct {
    const char* what;
    std::string text;
  } refused[] = {
      {"too deep", R"({"a": )" + Nested(RequestBody::kMaxDepth) + "}"},
      {"far too deep", R"({"a": )" + Nested(400'000) + "}"},
      {"too large", R"({"a": ")" + std::string(RequestBody::kMaxBytes, 'x') + "\"}"},
      {"not JSON", "{"},
      {"not an object", "[1]"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    try {
      RequestBody::Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const backend::server::ApiError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidRequest);
    }
  }
}

TEST_F(HostileClientTest, DeeplyNestedBodiesAreRefusedOnEveryRoute) {
  const std::string ticket = LoginDevice(client(), "device-1").sessionTicket;
  // 400,000 pairs are 800,000 bytes, less than the 1 MiB body that the chunked test gets accepted,
  // so the depth and not the size must be the cause.
  const std::string deep = Nested(400'000);
  const struct {
    const char* path;
    std::string body;
  } calls[] = {
      {backend::protocol::kScript, R"({"function": "getAllUserData", "arguments": {"x": )" + deep + "}}"},
      {backend::protocol::kLoginCustom, R"({"customId": "a", "createAccount": true, "info": {"x": )" + deep + "}}"},
      {backend::protocol::kCombinedInfo, R"({"info": {"x": )" + deep + "}}"},
      {backend::protocol::kPlayerEvent, R"({"eventName": "battle", "body": {"x": )" + deep + "}}"},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.path);
    // The answer is the same with and without a ticket, so the depth is checked before the caller
    // is identified.
    for (const std::string& caller : {std::string(), ticket}) {
      const auto result = RawPost(c.path, c.body, caller);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, 400);
      EXPECT_EQ(ErrorCodeOf(result), static_cast<int>(ErrorCode::InvalidRequest));
    }
  }
  // Ordinary nesting still goes through.
  const auto nested = RawPost(backend::protocol::kScript,
                              R"({"function": "pullInfo", "arguments": {"x": )" + Nested(20) + "}}", ticket);
  // 20 arrays inside two objects make 22 levels.
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->status, 200);
  ExpectServing();
}

TEST_F(HostileClientTest, AnUnknownCallerIsRefusedBeforeItsArgumentsAreRead) {
  // The arguments have the wrong shape as well. An error about them instead of NotAuthenticated
  // would show that they were looked at before the ticket.
  const struct {
    const char* path;
    const char* body;
  } calls[] = {
      {backend::protocol::kScript, R"({"function": "getAllUserData", "arguments": 5})"},
      {backend::protocol::kCombinedInfo, R"({"info": "everything"})"},
      {backend::protocol::kPlayerEvent, R"({"eventName": "battle", "body": [1]})"},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.path);
    const auto result = RawPost(c.path, c.body, "forged-ticket");
    ASSERT_TRUE(result);
    EXPECT_EQ(ErrorCodeOf(result), static_cast<int>(ErrorCode::NotAuthenticated));
  }
}

TEST_F(HostileClientTest, TheBodyLimitHoldsForChunkedBodies) {
  // 16 pieces of 65,536 bytes make exactly 1,048,576. JSON allows trailing spaces, so the padded
  // login is still a valid body.
  const std::string piece(64 * 1024, ' ');
  std::vector<std::string> oneMiB(16, piece);
  const std::string login = R"({"customId": "chunked", "createAccount": true})";
  // The login text takes the place of as many spaces, which keeps the first piece at its full
  // size.
  oneMiB.front() = login + piece.substr(login.size());

  // Just over the limit: refused as soon as it passes, with nothing of it left unread.
  RawConnection over(server_->port());
  std::vector<std::string> chunks = oneMiB;
  chunks.push_back("x");
  std::string request = Chunked(backend::protocol::kLoginCustom, chunks, false);
  // The request now ends with "1\r\nx", at the very byte that passes the limit. Closing a socket
  // with unread input can make TCP send a reset and lose the reply, so nothing may follow that
  // byte.
  request.resize(request.size() - 2);  // the last chunk's line end never comes
  ASSERT_TRUE(over.Send(request));
  EXPECT_EQ(over.ReadUntilClosed().substr(0, 12), "HTTP/1.1 413");

  // At the limit, chunked, it is an ordinary call.
  RawConnection at(server_->port());
  ASSERT_TRUE(at.Send(Chunked(backend::protocol::kLoginCustom, oneMiB, true)));
  const std::string reply = at.ReadUntilClosed();
  EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 200");
  EXPECT_NE(reply.find("sessionTicket"), std::string::npos);

  // A stated length over the limit is refused unread.
  RawConnection stated(server_->port());
  // Announces 100 MiB but sends none of it, so the refusal can rest on the header alone.
  ASSERT_TRUE(stated.Send("POST /client/login/custom HTTP/1.1\r\nHost: x\r\nContent-Length: 104857600\r\n\r\n"));
  stated.FinishSending();
  EXPECT_EQ(stated.ReadUntilClosed().substr(0, 12), "HTTP/1.1 413");
  ExpectServing();
}

TEST_F(HostileClientTest, SlowAndIdleClientsDoNotStarveOthers) {
  LoginDevice(client(), "device-1");  // an idle kept-alive connection from now on
  std::vector<std::unique_ptr<Trickler>> slow;
  for (int i = 0; i < 20; ++i) slow.push_back(std::make_unique<Trickler>(server_->port()));
  std::vector<std::unique_ptr<RawConnection>> silent;
  for (int i = 0; i < 20; ++i) silent.push_back(std::make_unique<RawConnection>(server_->port()));
  RawConnection slowBody(server_->port());
  ASSERT_TRUE(slowBody.Send(Post(backend::protocol::kLoginCustom, R"({"customId": "slow"})").substr(0, 200)));

  // A newcomer has to get through while 41 other connections are held open by slow or silent
  // clients.
  backend::BackendClient other({server_->url()});
  EXPECT_FALSE(Await(other, other.LoginWithCustomId({"patient", true, {}})).playerId.empty());
  EXPECT_EQ(Script(client(), "pullInfo").functionResult.value()["playfabTime"], kStartMs);
}

TEST_F(HostileClientTest, StopDoesNotWaitForSlowClients) {
  std::vector<std::unique_ptr<Trickler>> slow;
  for (int i = 0; i < 16; ++i) slow.push_back(std::make_unique<Trickler>(server_->port()));
  RawConnection silent(server_->port());
  LoginDevice(client(), "device-1");
  server_->Stop();  // the client's kept-alive connection stays open too
  // Stop() has returned by now, so a trickler should soon fail a send instead of working through
  // its bytes; one that ran out of bytes would give false.
  for (auto& trickler : slow) EXPECT_TRUE(trickler->WaitCutOff());
  EXPECT_TRUE(silent.ClosedByServer(kGenerous));
}

class ConnectionLimitTest : public HostileClientTest {
 protected:
  // Replaces the parent's SetUp because the limits have to be in the options before the server is
  // constructed. The long idle time keeps silent connections from being closed for idleness, which
  // would look like the address limit at work; the short request time keeps the trickler test
  // quick.
  void SetUp() override {
    engine::Engine::Reset();
    auto options = Options();
    options.connections.maxConnectionsPerAddress = 4;
    options.connections.idleTimeout = std::chrono::minutes(5);
    options.connections.requestTimeout = std::chrono::milliseconds(300);
    server_ = std::make_unique<backend::server::BackendServer>(options);
    ASSERT_TRUE(server_->Start());
    client_ = MakeClient();
  }
};

TEST_F(ConnectionLimitTest, AnAddressHoldsABoundedNumberOfConnections) {
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (int i = 0; i < 5; ++i) connections.push_back(std::make_unique<RawConnection>(server_->port()));
  // Exactly one of the five is closed at once; the four others are served.
  int closed = -1;
  // Which connection loses is not assumed, so all five are polled in turn until one is found
  // closed. Each look waits up to 100 ms, which bounds the search at 200 rounds of half a second.
  for (int round = 0; closed < 0 && round < 200; ++round) {
    for (int i = 0; i < 5 && closed < 0; ++i) {
      if (connections[i]->ClosedByServer(std::chrono::milliseconds(100))) closed = i;
    }
  }
  ASSERT_GE(closed, 0) << "no connection was refused";
  for (int i = 0; i < 5; ++i) {
    if (i == closed) continue;
    SCOPED_TRACE(i);
    // No waiting here: this looks only at whether the connection is closed at this moment.
    EXPECT_FALSE(connections[i]->ClosedByServer(std::chrono::milliseconds(0)));
    ASSERT_TRUE(connections[i]->Send(Post(backend::protocol::kLoginCustom, R"({"customId": "c", "createAccount": true})")));
    EXPECT_EQ(connections[i]->ReadUntilClosed().substr(0, 12), "HTTP/1.1 200");
  }
}

TEST_F(ConnectionLimitTest, ARequestMustArriveWithinItsTimeOut) {
  Trickler slow(server_->port());
  // With 300 ms for a request and 20 ms between bytes, about 15 bytes get through before the
  // cut-off, far short of 4000. Bytes keep arriving all along, so the limit has to cover the whole
  // request and not just the gaps.
  EXPECT_TRUE(slow.WaitCutOff());
  ExpectServing();
}

}  // namespace
}  // namespace backendtest
