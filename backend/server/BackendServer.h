#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "backend/server/ScriptRegistry.h"
#include "backend/server/ServerOptions.h"

namespace backend::server {

struct ServerState;
class HttpRoutes;
class ConnectionServer;

// The local game backend: HTTP on 127.0.0.1, its database and signing keys in the data folder,
// its title data, catalog and starting profile from the content folder. Start and Stop on one
// thread; requests are served on the server's own workers.
class BackendServer {
 public:
  explicit BackendServer(ServerOptions options);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Opens the database, reads the content and starts listening. False (with the reason logged)
  // when any of it fails; the server then holds nothing open.
  bool Start();
  // Stops listening, ends idle and slow connections at once, lets requests being handled finish
  // and closes the database. Idempotent.
  void Stop();

  bool running() const { return listener_.joinable(); }
  int port() const { return port_; }
  std::string url() const;

  // The server scripts; register or replace before Start.
  ScriptRegistry& scripts();

  // The operator's switches (running server only; false or 0 otherwise).
  bool SetMaintenance(bool on);
  // False when there is no such account.
  bool BanAccount(const std::string& playerId, bool banned = true);
  // Expires the tickets of one account, or of all; how many.
  int ExpireTickets(const std::optional<std::string>& playerId = std::nullopt);

  // A client call answered as its HTTP route would, without the network (the fuzz harnesses):
  // the reply's status and body. A running server only; 503 otherwise.
  std::pair<int, std::string> Answer(const std::string& path, const std::string& titleId, const std::string& ticket,
                                     const std::string& body) const;

  // Tests: `hook` runs on the request thread after a client call's work has committed and before
  // its reply is written (so a test can lose the reply). Set before Start.
  void SetBeforeReplyHookForTests(std::function<void(const std::string& path)> hook);

 private:
  bool Open();
  // Opens the database, content and keys; `error` says what failed.
  void OpenParts(std::string& error);
  void Close();

  std::unique_ptr<ServerState> state_;
  std::unique_ptr<HttpRoutes> routes_;
  std::unique_ptr<ConnectionServer> http_;
  std::thread listener_;
  int port_ = 0;
};

}  // namespace backend::server
