#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "backend/Protocol.h"
#include "backend/server/ConnectionLimits.h"

namespace backend::server {

// How a backend server runs. It always listens on 127.0.0.1.
struct ServerOptions {
  std::filesystem::path dataDir;  // the database and the signing keys
  std::filesystem::path contentDir = DefaultContentDir();
  // Title-data entries the build makes (the encoded stage images); none when empty.
  std::filesystem::path builtTitleDataDir = VANTORRA_BUILT_TITLEDATA_DIR;
  int port = 0;  // 0: a free port, reported by BackendServer::port()
  std::string titleId = protocol::kDefaultTitleId;
  int backendVersion = 1;  // the title data's versioned keys end in "_" + this
  int scriptRevision = 1;  // the live revision of the server scripts
  std::int64_t ticketLifetimeMs = 24LL * 60 * 60 * 1000;
  int threads = 16;  // request workers kept ready; more are made on demand (connections.maxWorkers)
  ConnectionLimits connections;  // time-outs and bounds of the clients' connections
  // Milliseconds since 1970 (UTC); the system clock when empty. Tests set their own.
  std::function<std::int64_t()> clock;

  // $VANTORRA_CONTENT/backend when the variable is set, else the build's content/backend.
  static std::filesystem::path DefaultContentDir() {
    const char* content = std::getenv("VANTORRA_CONTENT");
    return std::filesystem::path(content && *content ? content : VANTORRA_CONTENT_DIR) / "backend";
  }
};

}  // namespace backend::server
