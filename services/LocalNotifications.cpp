/*
 * Keeps the scheduled notifications in one JSON file with no copy in memory. Scheduling reads the
 * whole list, appends and rewrites it, so two overlapping calls could lose an entry.
 */
#include "services/LocalNotifications.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "services/AtomicFile.h"

namespace services {

namespace {

namespace fs = std::filesystem;

nlohmann::json ToJson(const LocalNotification& n) {
  return {{"tag", n.tag}, {"title", n.title}, {"body", n.body}, {"fireTimeUtc", n.fireTimeUtc},
          {"fireDateLocal", n.fireDateLocal}};
}

// at() and get() throw on a missing key or wrong type. Scheduled catches that, so one bad entry
// sets the whole file aside.
LocalNotification FromJson(const nlohmann::json& json) {
  LocalNotification n;
  n.tag = json.at("tag").get<std::string>();
  n.title = json.at("title").get<std::string>();
  n.body = json.at("body").get<std::string>();
  n.fireTimeUtc = json.at("fireTimeUtc").get<std::int64_t>();
  n.fireDateLocal = json.at("fireDateLocal").get<std::string>();
  return n;
}

bool Store(const std::vector<LocalNotification>& all) {
  nlohmann::json array = nlohmann::json::array();
  for (const LocalNotification& n : all) array.push_back(ToJson(n));
  std::string error;
  if (AtomicFile::Write(LocalNotifications::File(), array.dump(2) + "\n", error)) return true;
  engine::Debug::LogError("LocalNotifications: could not write " + LocalNotifications::File().string() + " (" + error +
                          ")");
  return false;
}

}  // namespace

fs::path LocalNotifications::File() { return engine::Application::persistentDataPath() / "notifications.json"; }

std::vector<LocalNotification> LocalNotifications::Scheduled() {
  const fs::path file = File();
  const std::optional<std::string> text = AtomicFile::Read(file);
  if (!text) return {};
  try {
    const nlohmann::json json = nlohmann::json::parse(*text);
    std::vector<LocalNotification> all;
    // get_ref throws when the root is not an array; plain iteration would quietly walk an object's
    // values instead.
    for (const nlohmann::json& entry : json.get_ref<const nlohmann::json::array_t&>()) all.push_back(FromJson(entry));
    return all;
  } catch (const nlohmann::json::exception& error) {
    AtomicFile::MoveAside(file, "LocalNotifications",
                          std::string("is not a list of notifications (") + error.what() + ")");
    return {};
  }
}

bool LocalNotifications::Schedule(const LocalNotification& notification) {
  // Nothing is merged by tag: scheduling an equal notification twice stores it twice.
  std::vector<LocalNotification> all = Scheduled();
  all.push_back(notification);
  return Store(all);
}

// Leaves a file holding an empty array rather than deleting it.
bool LocalNotifications::CancelAll() { return Store({}); }

std::string LocalNotifications::LocalDateText(std::int64_t utcMs) {
  // Whole seconds only: 1999 ms becomes second 1.
  const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
  std::tm local{};
  // Fails when the year does not fit the tm field; the caller then gets an empty string.
  if (!::localtime_r(&seconds, &local)) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace services
