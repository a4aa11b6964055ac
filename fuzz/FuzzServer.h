#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/server/BackendServer.h"

namespace fuzz {

// A running local backend over the project's content, in a scratch folder, with one logged-in
// player. Its database grows with every account and event the inputs make, so it starts afresh
// every kRenewAfter calls. The server refuses deep bodies itself; kMaxDepth bounds the arguments
// that a harness parses and writes out again on its own side.
class FuzzServer {
 public:
  static constexpr int kRenewAfter = 20000;
  static constexpr int kMaxDepth = 200;

  static FuzzServer& Get();

  // The reply's status and body for a client call with the title's header, as `player` (its
  // ticket) or without a ticket.
  std::pair<int, std::string> Call(const std::string& path, const std::string& body, bool asPlayer);
  const std::vector<std::string>& scriptNames() const { return scriptNames_; }

 private:
  FuzzServer();
  void Start();

  std::string folder_;
  std::unique_ptr<backend::server::BackendServer> server_;
  std::string ticket_;
  std::vector<std::string> scriptNames_;
  int calls_ = 0;
};

// Checks what every reply must be: a known status and a JSON body; a 500 is the server's own
// failure and is reported once per message.
void CheckReply(const std::string& path, const std::pair<int, std::string>& reply);

}  // namespace fuzz
