#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

enum class NotificationId { DeadUser = 0, crate = 1, time_reward = 2 };

constexpr std::array<std::pair<NotificationId, std::string_view>, 3> EnumNames(NotificationId) {
  return {{{NotificationId::DeadUser, "DeadUser"}, {NotificationId::crate, "crate"},
           {NotificationId::time_reward, "time_reward"}}};
}

// The local reminders: come back in 2, 7 and 15 days, a crate ready to open, the timed reward
// complete. They are scheduled whenever the game goes to the background (and when the manager
// goes) and all cancelled when it comes back; the stored switch "HasNotificationPermission" turns
// both off. One instance, kept across scene loads.
class NotificationMgr : public engine::Behaviour {
 public:
  static constexpr std::int64_t kMinuteMs = 60'000;
  static constexpr std::int64_t kDayMs = 24 * 60 * kMinuteMs;

  static NotificationMgr* Instance() { return instance_.get(); }
  // The device's clock, ms since 1970-01-01 UTC (tests set their own).
  static inline std::function<std::int64_t()> deviceUtcNow;

  std::string notifTitle = "Vantorra";

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  static bool NotificationsEnabled();
  static void ToggleNotifications(bool on);
  static void AskPermission(bool force);

  void CancelAllScheduledNotifications();
  void CreateAllNotifications();
  void CreateDeadUserNotifications();
  void CreateCrateNotifications();
  void CreateTimeRewardNotifications();
  // Schedules `text` at `utcMs` on the device; the id does not reach the notification.
  void ScheduleNotification(NotificationId notificationId, const std::string& title, const std::string& text,
                            std::int64_t utcMs);

 private:
  bool IsInstance() const { return instance_.get() == this; }
  static bool Allowed();
  static std::int64_t Now();
  void ScheduleIn(const std::string& text, std::int64_t delayMs);

  static inline engine::Ref<NotificationMgr> instance_;
};
