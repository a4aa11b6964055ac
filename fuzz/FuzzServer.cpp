/*
 * Keeps one backend for the process and passes calls to it through Answer. Start wipes the data,
 * brings the server up, logs the player in and stores the ticket that Call sends; Call returns to
 * Start once its count runs out, so database and ticket are renewed together.
 */
#include "fuzz/FuzzServer.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "backend/Protocol.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

namespace {

constexpr std::int64_t kClockMs = 1'718'035'200'000;

}  // namespace

FuzzServer& FuzzServer::Get() {
  static FuzzServer server;
  return server;
}

FuzzServer::FuzzServer() : folder_(ScratchFolder("server").string()) { Start(); }

void FuzzServer::Start() {
  // The old server must stop before its data folder is deleted under it. On the first start there
  // is none.
  if (server_) server_->Stop();
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(folder_) / "data", error);
  backend::server::ServerOptions options;
  options.dataDir = std::filesystem::path(folder_) / "data";
  options.contentDir = ContentFolder() / "backend";
  options.threads = 1;
  // Time stands still, so a replayed input meets the same clock.
  options.clock = [] { return kClockMs; };
  server_ = std::make_unique<backend::server::BackendServer>(options);
  scriptNames_ = server_->scripts().Names();
  Require(server_->Start(), "the backend does not start");
  const auto login = server_->Answer(backend::protocol::kLoginCustom, backend::protocol::kDefaultTitleId, "",
                                     R"({"customId": "fuzz-player", "createAccount": true})");
  Require(login.first == 200, "the harness's player cannot log in");
  ticket_ = nlohmann::json::parse(login.second)["data"]["sessionTicket"].get<std::string>();
  calls_ = 0;
}

std::pair<int, std::string> FuzzServer::Call(const std::string& path, const std::string& body, bool asPlayer) {
  // The 20001st call finds the count above 20000, restarts the server and is then answered by the
  // new one with the new ticket.
  if (++calls_ > kRenewAfter) Start();
  return server_->Answer(path, backend::protocol::kDefaultTitleId, asPlayer ? ticket_ : "", body);
}

void CheckReply(const std::string& path, const std::pair<int, std::string>& reply) {
  const auto& [status, body] = reply;
  Require(status == 200 || (status >= 400 && status < 600), "a reply with an unknown status");
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  Require(!json.is_discarded() && json.is_object(), "a reply that is not a JSON object");
  if (status != 500) return;
  // Remembers paths across inputs, so a repeated 500 stays quiet; it never aborts the run.
  static std::set<std::string> reported;
  if (reported.insert(path).second) std::fprintf(stderr, "fuzz: %s answered 500\n", path.c_str());
}

}  // namespace fuzz
