#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace services {

// One scheduled reminder as the device keeps it.
struct LocalNotification {
  std::string tag;    // distinguishes reminders of the same text (Android)
  std::string title;  // the content title (Android)
  std::string body;
  std::int64_t fireTimeUtc = 0;  // ms since 1970-01-01 UTC
  std::string fireDateLocal;     // the same moment in the device's local time, "YYYY-MM-DD HH:MM:SS"

  bool operator==(const LocalNotification&) const = default;
};

// The device's local notifications of this app, kept in <data folder>/notifications.json (a JSON
// array of {"tag", "title", "body", "fireTimeUtc", "fireDateLocal"}), written atomically. Nothing
// is shown on the desktop; the file is what a player's phone would hold. Main thread only.
class LocalNotifications {
 public:
  // Adds one; false (logged) when the file cannot be written.
  static bool Schedule(const LocalNotification& notification);
  // Removes every one; false (logged) when the file cannot be written.
  static bool CancelAll();
  // What is scheduled, in scheduling order. A file that does not parse is moved aside to
  // notifications.json.corrupt with a logged error and counts as empty.
  static std::vector<LocalNotification> Scheduled();

  // The moment in the device's local time, as fireDateLocal shows it.
  static std::string LocalDateText(std::int64_t utcMs);
  static std::filesystem::path File();
};

}  // namespace services
