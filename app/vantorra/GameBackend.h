#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backend/client/BackendClient.h"

namespace backend::server {
class BackendServer;
}

// The backend the game talks to: a local server started inside this process on a free loopback
// port, with its database and keys in `<data folder>/backend`, or one that runs separately at a
// given address. Holds the game's client of it.
class GameBackend {
 public:
  // `url` empty: starts the local server, on `clock` (ms since 1970, UTC) when one is given, else
  // on the system clock. Null with `error` set when it can't start.
  static std::unique_ptr<GameBackend> Open(const std::string& url, const std::filesystem::path& dataFolder,
                                           std::string& error, std::function<std::int64_t()> clock = {});
  ~GameBackend();
  GameBackend(const GameBackend&) = delete;
  GameBackend& operator=(const GameBackend&) = delete;

  const std::string& url() const { return url_; }
  bool local() const { return server_ != nullptr; }
  backend::BackendClient& client() { return *client_; }

  // Lets running calls finish (a few seconds at most), then stops the local server. Idempotent.
  void Close();

  static constexpr int kLocalServerThreads = 4;

 private:
  GameBackend() = default;

  std::unique_ptr<backend::server::BackendServer> server_;
  std::unique_ptr<backend::BackendClient> client_;
  std::string url_;
};
