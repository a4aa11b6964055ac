/*
 * Reads the arguments as pairs of flag and value, then serves two uses: Options carries the
 * settings for serving, and ApplyAdminActions carries the operator's switches out on the database.
 * Parse stops at the first bad pair, and checks only after the last one that the pairs together
 * name a data folder and something to do.
 */
#include "backend/server/ServerCommandLine.h"

#include <charconv>
#include <chrono>

#include "backend/server/Admin.h"
#include "backend/server/Database.h"

namespace backend::server {

namespace {

std::optional<int> ParsePort(const std::string& text) {
  int port = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be the number: "8080" passes, "80x" stops before its end, and "-1" parses
  // but is out of range.
  if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace

const char* ServerCommandLine::Usage() {
  return "usage: vantorra-backend --port P --data-dir D [--content-dir C] [--title-id T]\n"
         "       vantorra-backend --data-dir D [--maintenance on|off] [--ban ID] [--unban ID]"
         " [--expire-tickets all|ID]";
}

std::optional<ServerCommandLine> ServerCommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  ServerCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) {
      error = flag.starts_with("--") ? flag + " needs a value" : "unexpected argument " + flag;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (flag == "--port") {
      line.port = ParsePort(value);
      if (!line.port) {
        error = "--port needs a number from 0 to 65535";
        return std::nullopt;
      }
    } else if (flag == "--data-dir") {
      line.dataDir = value;
    } else if (flag == "--content-dir") {
      line.contentDir = value;
    } else if (flag == "--title-id") {
      line.titleId = value;
    } else if (flag == "--maintenance") {
      if (value != "on" && value != "off") {
        error = "--maintenance takes on or off";
        return std::nullopt;
      }
      line.maintenance = value == "on";
    } else if (flag == "--ban") {
      // Bans and unbans add up over repeated flags; for the other flags the last value wins.
      line.ban.push_back(value);
    } else if (flag == "--unban") {
      line.unban.push_back(value);
    } else if (flag == "--expire-tickets") {
      line.expireTickets = value;
    } else {
      error = "unknown option " + flag;
      return std::nullopt;
    }
  }
  if (line.dataDir.empty()) error = "--data-dir is required";
  // The checks from here on test `error` itself, so the caller must pass it in empty, or a good
  // command line is refused.
  if (error.empty() && !line.port && !line.HasAdminActions()) error = "give --port to serve, or an operator switch";
  if (!error.empty()) return std::nullopt;
  return line;
}

bool ServerCommandLine::HasAdminActions() const {
  // Tests whether the maintenance switch was given, not its value, so "--maintenance off" counts
  // as an action.
  return maintenance || !ban.empty() || !unban.empty() || expireTickets;
}

ServerOptions ServerCommandLine::Options() const {
  ServerOptions options;
  options.dataDir = dataDir;
  // Without --port this is 0, which also stands for any free port, so a caller has to look at
  // `port` to know whether to serve.
  options.port = port.value_or(0);
  if (contentDir) options.contentDir = *contentDir;
  if (titleId) options.titleId = *titleId;
  return options;
}

bool ServerCommandLine::ApplyAdminActions(std::string& error) const {
  const auto db = Database::Open(dataDir / "backend.db", error);
  if (!db) return false;
  if (maintenance) Admin::SetMaintenance(*db, *maintenance);
  // Bans go first, so an id given to both switches ends up unbanned. The first unknown id ends the
  // work, and the ids after it and the ticket switch are not reached.
  for (const auto& [ids, banned] : {std::pair{&ban, true}, std::pair{&unban, false}}) {
    for (const auto& id : *ids) {
      if (!Admin::SetBanned(*db, id, banned)) {
        error = "there is no account " + id;
        return false;
      }
    }
  }
  if (expireTickets) {
    using namespace std::chrono;
    const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // An empty optional stands for every player here; otherwise the text is passed on as one
    // player's id.
    Admin::ExpireTickets(*db, now, *expireTickets == "all" ? std::nullopt : expireTickets);
  }
  return true;
}

}  // namespace backend::server
