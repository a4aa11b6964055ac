/*
 * Opens either an in-process server with a client of it, or just a client for a given address, and
 * shuts them down client first, server after.
 */
#include "app/vantorra/GameBackend.h"

#include <chrono>

#include "backend/server/BackendServer.h"

std::unique_ptr<GameBackend> GameBackend::Open(const std::string& url, const std::filesystem::path& dataFolder,
                                               std::string& error, std::function<std::int64_t()> clock) {
  std::unique_ptr<GameBackend> game(new GameBackend());
  game->url_ = url;
  if (url.empty()) {
    backend::server::ServerOptions options;
    options.dataDir = dataFolder / "backend";
    options.threads = kLocalServerThreads;
    options.clock = std::move(clock);
    game->server_ = std::make_unique<backend::server::BackendServer>(std::move(options));
    if (!game->server_->Start()) {  // the reason is logged
      error = "the local backend did not start (data in " + (dataFolder / "backend").string() + ")";
      return nullptr;
    }
    // Read only after Start has succeeded; from here on both cases build the client the same way.
    game->url_ = game->server_->url();
  }
  game->client_ = std::make_unique<backend::BackendClient>(backend::BackendClientOptions{game->url_});
  return game;
}

GameBackend::~GameBackend() { Close(); }

void GameBackend::Close() {
  // Null when Open failed, as the half-built object still comes through here. The server stays up
  // during the wait, so running calls can get their replies.
  if (client_) {
    client_->WaitForIdle(std::chrono::seconds(5));
    client_->CloseIdleConnections();
  }
  if (server_) server_->Stop();
}
