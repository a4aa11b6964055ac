/*
 * Runs the backend's life cycle: Start opens the data folder, database, content and keys, then
 * binds the port and gives the accept loop its own thread, and Stop takes it all down again. What
 * the requests share lives in ServerState, which the routes refer to, so it is emptied only after
 * the listener has ended. The operator's calls and Answer skip the network and work on that same
 * state.
 */
#include "backend/server/BackendServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>

#include "backend/IdentityToken.h"
#include "backend/ReceiptSigning.h"
#include "backend/server/AccountScripts.h"
#include "backend/server/Admin.h"
#include "backend/server/ConnectionServer.h"
#include "backend/server/CrateScripts.h"
#include "backend/server/HttpRoutes.h"
#include "backend/server/ItemScripts.h"
#include "backend/server/ProfileScripts.h"
#include "backend/server/RequestBody.h"
#include "backend/server/RewardScripts.h"
#include "backend/server/RunScripts.h"
#include "backend/server/ServerState.h"
#include "backend/server/ShopScripts.h"
#include "backend/server/SkillScripts.h"
#include "engine/core/Debug.h"

namespace backend::server {

namespace {

// The loopback address: only programs on this machine can connect. Binding and url() share it.
constexpr const char* kHost = "127.0.0.1";

// The data folder 0700 and what is in it 0600, however they were left: the database (with its WAL
// files, which SQLite makes with the database's mode) holds the accounts, the keys sign receipts.
void MakePrivate(const std::filesystem::path& dataDir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // This call overwrites the ec of create_directories, but it fails too when the folder is
  // missing, so the one check below catches that case. The mode is replaced, not added to, which
  // drops the rights of group and others.
  fs::permissions(dataDir, fs::perms::owner_all, ec);
  if (ec) {
    error = "cannot make the data folder " + dataDir.string() + " private: " + ec.message();
    return;
  }
  for (const fs::path& file : {dataDir / "backend.db", dataDir / "backend.db-wal", dataDir / "backend.db-shm",
                               ReceiptSigning::KeyPath(dataDir), IdentityToken::KeyPath(dataDir)}) {
    // On a first start these files do not exist yet; exists() then returns false with ec clear,
    // and the file is skipped without an error.
    if (fs::exists(file, ec)) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    if (ec) {
      error = "cannot make " + file.string() + " private: " + ec.message();
      return;
    }
  }
}

}  // namespace

BackendServer::BackendServer(ServerOptions options) : state_(std::make_unique<ServerState>()) {
  state_->options = std::move(options);
  // Registered in the constructor and not in Start, so that a caller can replace scripts through
  // scripts() in between.
  ProfileScripts::Register(state_->scripts);
  RunScripts::Register(state_->scripts);
  ShopScripts::Register(state_->scripts);
  CrateScripts::Register(state_->scripts);
  SkillScripts::Register(state_->scripts);
  ItemScripts::Register(state_->scripts);
  RewardScripts::Register(state_->scripts);
  AccountScripts::Register(state_->scripts);
}

// Destroying a std::thread that is still joinable ends the process, so the listener must be joined
// first.
BackendServer::~BackendServer() { Stop(); }

ScriptRegistry& BackendServer::scripts() { return state_->scripts; }

std::string BackendServer::url() const { return std::string("http://") + kHost + ":" + std::to_string(port_); }

void BackendServer::SetBeforeReplyHookForTests(std::function<void(const std::string& path)> hook) {
  state_->beforeReply = std::move(hook);
}

// Failures come as a text in `error` or as an exception, and both end up in the same text. Close
// then drops the parts that did open, so a later Start begins from nothing.
bool BackendServer::Open() {
  std::string error;
  try {
    OpenParts(error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (error.empty()) return true;
  engine::Debug::LogError("backend: cannot start: " + error);
  Close();
  return false;
}

// Each step runs only while `error` is empty, so the first failure skips the rest and its text is
// the one logged.
void BackendServer::OpenParts(std::string& error) {
  ServerState& state = *state_;
  const auto& dataDir = state.options.dataDir;
  if (dataDir.empty()) error = "no data folder given";
  // Comes before the database and the keys are opened, so that new files are made in a folder
  // already closed to other users.
  if (error.empty()) MakePrivate(dataDir, error);
  if (error.empty()) state.db = Database::Open(dataDir / "backend.db", error);
  if (error.empty()) {
    state.content = ServerContent::Load(state.options.contentDir, state.options.builtTitleDataDir,
                                        state.versionSuffix(), error);
  }
  if (error.empty()) state.receiptKey = ReceiptSigning::OpenKey(dataDir, error);
  if (error.empty()) state.identityKey = IdentityToken::OpenKey(dataDir, error);
}

// Also called after an Open that got only halfway: resetting a part that was never set does
// nothing.
void BackendServer::Close() {
  state_->db.reset();
  state_->profiles.Forget();
  state_->content.reset();
  state_->receiptKey.reset();
  state_->identityKey.reset();
}

bool BackendServer::Start() {
  if (running()) return true;
  if (!Open()) return false;
  // At least one worker is kept ready, even when the option is 0 or negative.
  http_ = std::make_unique<ConnectionServer>(state_->options.connections, std::max(1, state_->options.threads));
  http_->set_payload_max_length(RequestBody::kMaxBytes);
  http_->set_tcp_nodelay(true);
  // httplib's default also sets SO_REUSEPORT, which would let a second server share the port.
  http_->set_socket_options([](int sock) {
    // Lets a restarted server bind its port again while old connections still linger in TIME_WAIT.
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // The handlers must be in place before the listener thread starts, since requests can arrive
  // from then on.
  routes_ = std::make_unique<HttpRoutes>(*state_);
  routes_->Install(*http_);

  const int wanted = state_->options.port;
  // Port 0 lets the system pick a free port, which is returned. A fixed port that cannot be bound
  // becomes -1, so the one test below covers both ways.
  port_ = wanted == 0 ? http_->bind_to_any_port(kHost) : (http_->bind_to_port(kHost, wanted) ? wanted : -1);
  if (port_ <= 0) {
    engine::Debug::LogError("backend: cannot listen on " + std::string(kHost) + ":" + std::to_string(wanted));
    http_.reset();
    routes_.reset();
    Close();
    port_ = 0;
    return false;
  }
  http_->WidenListenQueue();
  // The thread holds a plain pointer to the server, so http_ may be reset only after the join in
  // Stop.
  listener_ = std::thread([http = http_.get()] { http->listen_after_bind(); });
  // stop() before the accept loop runs would be lost; wait (briefly) until it does.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!http_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  engine::Debug::Log("backend: serving on " + url());
  return true;
}

void BackendServer::Stop() {
  if (!running()) return;
  // The order matters: this makes the accept loop return, the join waits for it and for the
  // workers it shuts down, and only then can the server, the routes and the database they use go
  // away.
  http_->StopServing();
  listener_.join();
  http_.reset();
  routes_.reset();
  Close();
  engine::Debug::Log("backend: stopped");
}

std::pair<int, std::string> BackendServer::Answer(const std::string& path, const std::string& titleId,
                                                  const std::string& ticket, const std::string& body) const {
  // routes_ is set only from Start until Stop, so it tells here whether the server can answer.
  if (!routes_) return {503, ""};
  HttpRoutes::Reply reply = routes_->Respond(path, titleId, ticket, body);
  return {reply.status, std::move(reply.body)};
}

bool BackendServer::SetMaintenance(bool on) {
  if (!state_->db) return false;
  Admin::SetMaintenance(*state_->db, on);
  return true;
}

bool BackendServer::BanAccount(const std::string& playerId, bool banned) {
  // False can thus mean a closed database as well as an unknown account.
  return state_->db && Admin::SetBanned(*state_->db, playerId, banned);
}

int BackendServer::ExpireTickets(const std::optional<std::string>& playerId) {
  return state_->db ? Admin::ExpireTickets(*state_->db, state_->Now(), playerId) : 0;
}

}  // namespace backend::server
