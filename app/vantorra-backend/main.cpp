#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "backend/server/BackendServer.h"
#include "backend/server/ServerCommandLine.h"

// The local game backend as a program of its own; stops on SIGINT or SIGTERM.
int main(int argc, char** argv) {
  using backend::server::ServerCommandLine;
  std::string error;
  const auto line = ServerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::fprintf(stderr, "vantorra-backend: %s\n%s\n", error.c_str(), ServerCommandLine::Usage());
    return 2;
  }
  if (line->HasAdminActions() && !line->ApplyAdminActions(error)) {
    std::fprintf(stderr, "vantorra-backend: %s\n", error.c_str());
    return 1;
  }
  if (!line->port) return 0;

  // Blocked before any thread starts, so that only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  backend::server::BackendServer server(line->Options());
  if (!server.Start()) return 1;
  std::printf("vantorra-backend: listening on %s\n", server.url().c_str());
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
