/*
 * Keeps the device's set of pending reminders in step with the app's lifecycle. Leaving the
 * foreground, or destroying the manager, clears the old set and builds a new one from the loaded
 * profile; starting or returning only clears it. Each reminder is worked out as a delay, turned
 * into a time on the device's clock and handed to the local notification service. Cancelling and
 * scheduling act only for the registered instance and while the stored permission is above zero.
 */
#include "game/online/NotificationMgr.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/data/PlayerProfile.h"
#include "game/data/PrefsWrapper.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "services/AppInfo.h"
#include "services/LocalNotifications.h"

namespace {

constexpr const char* kAsked = "AskedPermissionNotification";
constexpr const char* kPermission = "HasNotificationPermission";

// The reminder texts with their emoji.
std::string Text(std::string_view format, std::string_view emoji) { return fmt::format(fmt::runtime(format), emoji); }
// The format reaches fmt as a parameter, so it is parsed at run time, here during static
// initialisation; a malformed one would throw there and end the program.
const std::string kComeBack = Text("Come back, We miss u! {0}", "\U0001F622");
const std::string kGoldenReady = Text("Your golden crate is ready to open {0}", "\U0001F643");
const std::string kSilverReady = Text("Your silver crate is ready to open {0}", "\U0001F643");
const std::string kCrateForgotten = Text("You forgot to open a crate {0}", "\U0001F631");
const std::string kTimeReward = Text("Your rewards are complete, come and take it {0}", "\U0001F643");

}  // namespace

void NotificationMgr::Awake() {
  notifTitle = services::AppInfo::productName();
  // A second manager removes itself and returns before it can replace the registered one. Its
  // OnDestroy then fails the instance check and leaves the reminders alone.
  if (instance_ && !IsInstance()) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  // Registration comes before the cancel, which does nothing for an object that is not the
  // instance.
  instance_ = this;
  CancelAllScheduledNotifications();
  engine::DontDestroyOnLoad(gameObject());
  // The first start turns the switch on. Later starts find the asked mark set, so a player's
  // choice to switch reminders off survives.
  if (PrefsWrapper::GetInt(kAsked) == 0) {
    PrefsWrapper::SetInt(kAsked, 1);
    PrefsWrapper::SetInt(kPermission, 1);
    PrefsWrapper::Save();
  }
}

void NotificationMgr::OnApplicationPause(bool paused) {
  if (!IsInstance()) return;
  if (!paused) {
    CancelAllScheduledNotifications();
    return;
  }
  // The crate and reward times come from the profile, so until it has loaded whatever is already
  // scheduled stays.
  if (!PlayerProfile::loaded) return;
  // Clearing first keeps repeated pauses from piling up a second set.
  CancelAllScheduledNotifications();
  CreateAllNotifications();
}

void NotificationMgr::OnDestroy() {
  if (!IsInstance() || !PlayerProfile::loaded) return;
  CancelAllScheduledNotifications();
  CreateAllNotifications();
}

bool NotificationMgr::NotificationsEnabled() { return PrefsWrapper::GetInt(kPermission) == 1; }

void NotificationMgr::ToggleNotifications(bool on) {
  PrefsWrapper::SetInt(kPermission, on ? 1 : 0);
  PrefsWrapper::Save();
}

void NotificationMgr::AskPermission(bool force) {
  if (PrefsWrapper::GetInt(kAsked) != 0 && !force) return;
  PrefsWrapper::SetInt(kAsked, 1);
  PrefsWrapper::Save();
}

bool NotificationMgr::Allowed() { return PrefsWrapper::GetInt(kPermission) > 0; }

std::int64_t NotificationMgr::Now() {
  if (deviceUtcNow) return deviceUtcNow();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void NotificationMgr::CancelAllScheduledNotifications() {
  if (!IsInstance() || !Allowed()) return;
  (void)services::LocalNotifications::CancelAll();  // a failure is the service's to log
}

void NotificationMgr::CreateAllNotifications() {
  if (!IsInstance() || !Allowed()) return;
  CreateDeadUserNotifications();
  CreateCrateNotifications();
  CreateTimeRewardNotifications();
}

// Callers give a delay; the service needs a point in time, so the device's clock is added here.
void NotificationMgr::ScheduleIn(const std::string& text, std::int64_t delayMs) {
  ScheduleNotification(NotificationId::DeadUser, notifTitle, text, Now() + delayMs);
}

void NotificationMgr::CreateDeadUserNotifications() {
  for (int days : {2, 7, 15}) ScheduleIn(kComeBack, days * kDayMs);
}

// The server clock's distance to the crate is added to the device's clock, so a device clock
// that is off does not shift the reminder.
void NotificationMgr::CreateCrateNotifications() {
  if (!PlayerProfile::loaded) return;
  const std::int64_t now = ProfileSession::backendTimestamp();
  const std::pair<std::int64_t, const std::string*> crates[] = {
      {PlayerProfile::rewaredVideoData.goldenCrateResetTime, &kGoldenReady},
      {PlayerProfile::rewaredVideoData.silverCrateResetTime, &kSilverReady}};
  for (const auto& [reset, text] : crates) {
    // A reset time equal to the server's time already counts as ready and gives the two-minute
    // reminder. A reset 3,600,000 ms ahead gives the crate's own text in one hour.
    if (reset - now <= 0)
      ScheduleIn(kCrateForgotten, 2 * kMinuteMs);
    else
      ScheduleIn(*text, reset - now);
  }
}

void NotificationMgr::CreateTimeRewardNotifications() {
  if (!PlayerProfile::loaded || PlayerProfile::GetSkillLevel(SkillType::Benefits) == -1) return;
  const std::int64_t due = PlayerProfile::timeReward.startTime + TitleData::timeRewardData.maxTime;
  const std::int64_t left = due - ProfileSession::backendTimestamp();
  // A completed reward gets no reminder, unlike an overdue crate. With a start of 1,000,000, a
  // maximum of 3,600,000 and a server time of 2,800,000, 1,800,000 ms are left, so it fires in 30
  // minutes.
  if (left <= 0) return;
  ScheduleIn(kTimeReward, left);
}

void NotificationMgr::ScheduleNotification(NotificationId, const std::string& title, const std::string& text,
                                           std::int64_t utcMs) {
  // Repeated here because this method is public and can be reached without CreateAllNotifications.
  if (!IsInstance() || !Allowed()) return;
  services::LocalNotification notification;
  notification.fireTimeUtc = utcMs;
  notification.fireDateLocal = services::LocalNotifications::LocalDateText(utcMs);
  notification.body = text;
  // Zero-padded to ten digits, the length of the largest bound: 42 becomes "0000000042".
  notification.tag = fmt::format("{:010d}", engine::Random::Range(0, 2147483647));
  notification.title = title;
  (void)services::LocalNotifications::Schedule(notification);
}
