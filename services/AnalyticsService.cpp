/*
 * Turns events and store transactions into JSON objects and appends each to a local file as one
 * line. All public calls end in Append, which opens and closes the file each time, so no handle is
 * kept between events. The user id is read when an event is logged, so it is empty until SetUserId
 * has been called and a later change leaves earlier lines as they were.
 */
#include "services/AnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace services {

std::filesystem::path AnalyticsService::File() {
  return engine::Application::persistentDataPath() / "analytics.jsonl";
}

void AnalyticsService::SetUserId(std::string id) { userId_ = std::move(id); }

void AnalyticsService::CustomEvent(std::string_view name) {
  Append({{"event", name}, {"user", userId_}});
}

void AnalyticsService::CustomEvent(std::string_view name, const nlohmann::ordered_json& parameters) {
  Append({{"event", name}, {"user", userId_}, {"params", parameters}});
}

void AnalyticsService::Transaction(std::string_view productId, double amount, std::string_view currency) {
  Append({{"transaction", productId}, {"user", userId_}, {"amount", amount}, {"currency", currency}});
}

// One write of a whole line to a file opened for appending, so a line is never torn.
void AnalyticsService::Append(const nlohmann::ordered_json& line) {
  // An indent of -1 keeps the JSON on one line, and the replace handler substitutes invalid UTF-8
  // where dump would otherwise throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const auto file = File();
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Debug::LogError("Analytics: cannot open " + file.string() + ": " + std::strerror(errno));
    return;
  }
  const ssize_t written = ::write(fd, text.data(), text.size());
  if (written != static_cast<ssize_t>(text.size())) {
    engine::Debug::LogError("Analytics: cannot write " + file.string());
  }
  ::close(fd);
}

}  // namespace services
