#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backend/server/ServerOptions.h"

namespace backend::server {

// The command line of vantorra-backend:
//   --port P --data-dir D [--content-dir C] [--title-id T]     serve on 127.0.0.1:P (0: any free port)
//   --data-dir D --maintenance on|off | --ban ID | --unban ID | --expire-tickets all|ID
// The operator's switches change the database and exit, or, given with --port, apply before serving.
struct ServerCommandLine {
  std::optional<int> port;
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::string> titleId;
  std::optional<bool> maintenance;
  std::vector<std::string> ban;
  std::vector<std::string> unban;
  std::optional<std::string> expireTickets;  // "all" or a player id

  static std::optional<ServerCommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();

  bool HasAdminActions() const;
  ServerOptions Options() const;
  // Applies the switches to the database of the data folder; false with `error` set on failure.
  bool ApplyAdminActions(std::string& error) const;
};

}  // namespace backend::server
