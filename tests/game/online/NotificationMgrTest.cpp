/*
 * Plays app pauses, resumes, starts and shutdowns to NotificationMgr and compares the local
 * notifications that result with exact expected times and texts. Each test places the manager on a
 * game object, fills the static profile through LoadPlayer, toggles the engine's pause state and
 * reads the schedule back through Scheduled. Profile, session, title data and preferences are
 * shared static state, so SetUp and TearDown reset them around each test. Device and server clocks
 * are fixed and far apart, which exposes any time computed from the wrong one.
 */
#include "game/online/NotificationMgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "services/LocalNotifications.h"

namespace {

namespace fs = std::filesystem;
using services::LocalNotifications;

// Crate and reward times are in server time, but notifications fire by the device's clock. A crate
// due at kServer + 3 h must therefore be scheduled at kDevice + 3 h; passing the server time
// through unchanged would land 100,000,000,000 ms too early.
constexpr std::int64_t kDevice = 1'900'000'000'000;  // the device's clock
constexpr std::int64_t kServer = 1'800'000'000'000;  // the server's, far off the device's
constexpr std::int64_t kMinute = NotificationMgr::kMinuteMs;
constexpr std::int64_t kDay = NotificationMgr::kDayMs;
const std::string kComeBack = "Come back, We miss u! \U0001F622";
const std::string kForgot = "You forgot to open a crate \U0001F631";
const std::string kGolden = "Your golden crate is ready to open \U0001F643";
const std::string kSilver = "Your silver crate is ready to open \U0001F643";
const std::string kReward = "Your rewards are complete, come and take it \U0001F643";

class NotificationMgrTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // Process id plus test name keeps tests that run in parallel out of each other's preference
    // files.
    dir = fs::path(testing::TempDir()) / ("notifmgr-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    engine::PlayerPrefs::ResetForTests(dir);
    PlayerProfile::ResetForTests();
    ProfileSession::Reset();
    ProfileSession::set_backendTimestamp(kServer);
    // Replaces the device clock with a constant, so the delays can be compared to the millisecond.
    NotificationMgr::deviceUtcNow = [] { return kDevice; };
    // Eight hours, the full length of the timed reward; LoadPlayer computes start times back from
    // it.
    TitleData::timeRewardData.maxTime = 8 * 60 * kMinute;
  }
  // The engine is reset first, while the fake clock and title data still stand, because a manager
  // that goes away with a loaded profile schedules reminders and needs both.
  void TearDown() override {
    engine::Engine::Reset();
    NotificationMgr::deviceUtcNow = nullptr;
    PlayerProfile::ResetForTests();
    ProfileSession::Reset();
    TitleData::timeRewardData = {};
    engine::PlayerPrefs::ResetForTests();
    engine::Application::SetPersistentDataPath({});
    fs::remove_all(dir);
  }

  static NotificationMgr* Place() { return engine::GameObject::Create("NotificationMgr")->AddComponent<NotificationMgr>(); }

  // A loaded player; each crate resets `golden` / `silver` ms from the server's now; the timed
  // reward (with the Benefits skill, unless `benefits` is false) completes `reward` ms from now.
  static void LoadPlayer(std::int64_t golden, std::int64_t silver, std::int64_t reward, bool benefits = true) {
    PlayerProfile::loaded = true;
    PlayerProfile::rewaredVideoData.goldenCrateResetTime = kServer + golden;
    PlayerProfile::rewaredVideoData.silverCrateResetTime = kServer + silver;
    // Ten skills at -1 mean none owned; level 0 is already enough for Benefits to count.
    PlayerProfile::skills = std::vector<int>(10, -1);
    if (benefits) PlayerProfile::skills[static_cast<int>(SkillType::Benefits)] = 0;
    // Chosen so that startTime + maxTime equals kServer + reward. For a reward of 5 h the start
    // lies 3 h in the past, and 8 h after it is 5 h from now.
    PlayerProfile::timeReward.startTime = kServer + reward - TitleData::timeRewardData.maxTime;
  }

  // Scheduled texts by their delay from the device's now.
  static std::multimap<std::int64_t, std::string> Scheduled() {
    // A multimap, since two reminders can share one delay, as when both crates are ready and each
    // gives a "forgot" text at two minutes.
    std::multimap<std::int64_t, std::string> by;
    for (const auto& n : LocalNotifications::Scheduled()) by.emplace(n.fireTimeUtc - kDevice, n.body);
    return by;
  }

  fs::path dir;
};

TEST_F(NotificationMgrTest, TheFirstStartSwitchesRemindersOnAndLaterStartsKeepThePlayersChoice) {
  NotificationMgr* first = Place();
  EXPECT_EQ(NotificationMgr::Instance(), first);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("AskedPermissionNotification"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HasNotificationPermission"), 1);
  EXPECT_TRUE(NotificationMgr::NotificationsEnabled());

  // The switch must be written to disk at once, because the next line drops what is held in
  // memory.
  NotificationMgr::ToggleNotifications(false);
  engine::PlayerPrefs::ResetForTests(dir);  // what reached the disk
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HasNotificationPermission"), 0);
  // The old manager has to be gone before the next Place, or the new one would count as a second
  // copy and destroy itself. No profile is loaded, so this schedules nothing.
  engine::DestroyImmediate(&first->gameObject());
  Place();
  EXPECT_FALSE(NotificationMgr::NotificationsEnabled());
  // The stored "asked" flag is what stops the second start from switching reminders on again.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("AskedPermissionNotification"), 1);

  // A second copy destroys itself and leaves the first in charge.
  NotificationMgr* live = NotificationMgr::Instance();
  Place();
  EXPECT_EQ(NotificationMgr::Instance(), live);
  EXPECT_EQ(engine::FindObjectsOfType<NotificationMgr>().size(), 1u);
}

TEST_F(NotificationMgrTest, APauseSchedulesEveryReminderAtItsTimeAndAResumeCancelsThemAll) {
  Place();
  LoadPlayer(3 * 60 * kMinute, 0, 5 * 60 * kMinute);  // the silver crate is ready right now
  engine::Engine::SetApplicationPaused(true);
  // Three come-back reminders at fixed days, the golden crate at its reset time, and the reward at
  // its completion. The silver crate has 0 ms left, so it gets the "forgot" text two minutes from
  // now instead of a "ready" text.
  const std::multimap<std::int64_t, std::string> expected = {
      {2 * kDay, kComeBack},         {7 * kDay, kComeBack}, {15 * kDay, kComeBack}, {3 * 60 * kMinute, kGolden},
      {2 * kMinute, kForgot}, {5 * 60 * kMinute, kReward}};
  EXPECT_EQ(Scheduled(), expected);
  std::set<std::string> tags;
  for (const auto& n : LocalNotifications::Scheduled()) {
    EXPECT_EQ(n.title, "Vantorra");
    // A tag is ten decimal digits, and the set below proves that the six differ, even though three
    // of the reminders carry the same text.
    EXPECT_EQ(n.tag.size(), 10u);
    EXPECT_EQ(n.tag.find_first_not_of("0123456789"), std::string::npos) << n.tag;
    EXPECT_EQ(n.fireDateLocal, LocalNotifications::LocalDateText(n.fireTimeUtc));
    tags.insert(n.tag);
  }
  EXPECT_EQ(tags.size(), 6u);

  // A second pause schedules a fresh set, not a second one.
  engine::Engine::SetApplicationPaused(false);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  engine::Engine::SetApplicationPaused(true);
  EXPECT_EQ(Scheduled().size(), 6u);
  engine::Engine::SetApplicationPaused(false);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(NotificationMgrTest, CratesAndTheTimedRewardFollowThePlayersState) {
  struct Case {
    const char* name;
    std::int64_t golden, silver, reward;
    bool benefits;
    std::multimap<std::int64_t, std::string> extra;  // beside the three come-back reminders
  };
  // The cases sit on the boundaries: 0 ms left counts as ready for a crate and as complete for the
  // reward, while 1 ms left still schedules. A complete reward gives no reminder, nor does one
  // without the Benefits skill, even with a day to go.
  const Case cases[] = {
      {"both crates ready, reward complete", 0, -kMinute, 0, true, {{2 * kMinute, kForgot}, {2 * kMinute, kForgot}}},
      {"both crates waiting, no Benefits skill", kMinute, 2 * kMinute, kDay, false,
       {{kMinute, kGolden}, {2 * kMinute, kSilver}}},
      {"reward not complete", -1, 10, 1, true, {{2 * kMinute, kForgot}, {10, kSilver}, {1, kReward}}},
  };
  Place();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadPlayer(c.golden, c.silver, c.reward, c.benefits);
    engine::Engine::SetApplicationPaused(true);
    auto expected = c.extra;
    for (std::int64_t days : {2, 7, 15}) expected.emplace(days * kDay, kComeBack);
    EXPECT_EQ(Scheduled(), expected);
    // The resume clears the schedule, so the next case starts from nothing.
    engine::Engine::SetApplicationPaused(false);
  }
}

TEST_F(NotificationMgrTest, WithoutALoadedProfileOrWithTheSwitchOffNothingIsScheduledOrCancelled) {
  NotificationMgr* mgr = Place();
  engine::Engine::SetApplicationPaused(true);  // not loaded yet
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  engine::Engine::SetApplicationPaused(false);

  LoadPlayer(kMinute, kMinute, kMinute);
  engine::Engine::SetApplicationPaused(true);
  // Three come-back reminders, two waiting crates and the reward make six.
  ASSERT_EQ(Scheduled().size(), 6u);
  NotificationMgr::ToggleNotifications(false);
  engine::Engine::SetApplicationPaused(false);  // reminders scheduled earlier stay
  EXPECT_EQ(Scheduled().size(), 6u);
  // Cleared by hand, because with the switch off the resume left all six in place.
  LocalNotifications::CancelAll();
  engine::Engine::SetApplicationPaused(true);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  // The switch is also checked in the scheduling call itself, not just in the pause handling.
  mgr->ScheduleNotification(NotificationId::crate, "t", "x", kDevice);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(NotificationMgrTest, TheManagerGoingAwaySchedulesTheRemindersOnlyForALoadedProfile) {
  NotificationMgr* mgr = Place();
  // Destruction acts like a pause: it schedules for a loaded profile and does nothing before one
  // is loaded.
  engine::DestroyImmediate(&mgr->gameObject());
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  mgr = Place();
  LoadPlayer(kMinute, kMinute, kMinute);
  engine::DestroyImmediate(&mgr->gameObject());
  EXPECT_EQ(Scheduled().size(), 6u);
  // A new manager at the next start cancels them.
  Place();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

}  // namespace
