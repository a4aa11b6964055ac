/*
 * Exercises a reminder store that keeps its list as a JSON file in the application's persistent
 * data folder: saving, cancelling, damaged files, an unwritable folder and local date text. The
 * fixture points that data path at a fresh folder before each test, so a file planted by hand is
 * what the service reads next. The path is static state shared by the whole process, so it is set
 * before any service call and cleared afterwards.
 */
#include "services/LocalNotifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace {

namespace fs = std::filesystem;
using services::LocalNotification;
using services::LocalNotifications;

class LocalNotificationsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps test processes running side by side out of each other's
    // folders.
    dir = fs::path(testing::TempDir()) / ("notifications-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by a run that died could otherwise leak old files
    // into this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
  }
  void TearDown() override {
    engine::Application::SetPersistentDataPath({});
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(LocalNotificationsTest, ScheduledRemindersAreKeptInTheDataFolderUntilCancelled) {
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  const LocalNotification a{"0000000042", "Vantorra", "Come back \xF0\x9F\x98\xA2", 1'800'000'000'000,
                            LocalNotifications::LocalDateText(1'800'000'000'000)};
  LocalNotification b = a;
  b.tag = "1234567890";
  // One minute later in milliseconds, so b differs from a in both tag and fire time.
  b.fireTimeUtc += 60'000;
  ASSERT_TRUE(LocalNotifications::Schedule(a));
  ASSERT_TRUE(LocalNotifications::Schedule(b));
  EXPECT_EQ(LocalNotifications::File(), dir / "notifications.json");
  EXPECT_EQ(LocalNotifications::Scheduled(), (std::vector<LocalNotification>{a, b}));
  // Only the file itself is left: the temporary files were renamed over it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  ASSERT_TRUE(LocalNotifications::CancelAll());
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(LocalNotificationsTest, AFileThatDoesNotParseIsMovedAsideNotOverwritten) {
  // Broken syntax, valid JSON that is an object rather than a list, and a list entry with nothing
  // but a tag. Each pass plants the file anew, and the copy set aside must hold that pass's text.
  for (const char* text : {"{not json", R"({"tag": 1})", R"([{"tag": "1"}])"}) {
    SCOPED_TRACE(text);
    std::ofstream(dir / "notifications.json") << text;
    engine::LogCapture log;
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_TRUE(log.Contains("moved to", engine::LogLevel::Error));
    std::ifstream aside(dir / "notifications.json.corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);
  }
}

TEST_F(LocalNotificationsTest, AFolderThatCannotBeWrittenIsReportedAsAFailure) {
  // A regular file can't be a parent folder, so writing below it fails whatever permissions the
  // test runs with.
  std::ofstream(dir / "file") << "x";
  engine::Application::SetPersistentDataPath(dir / "file" / "below");
  engine::LogCapture log;
  EXPECT_FALSE(LocalNotifications::Schedule({}));
  EXPECT_FALSE(LocalNotifications::CancelAll());
  EXPECT_TRUE(log.Contains("could not write", engine::LogLevel::Error));
}

TEST_F(LocalNotificationsTest, LocalDatesAreTheDevicesLocalTime) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(LocalNotifications::LocalDateText(0), "1970-01-01 00:00:00");
  ::setenv("TZ", "UTC-2", 1);  // two hours east
  ::tzset();
  // One day plus 1,500 ms: the half second is dropped, giving 00:00:01 UTC on 2 January, and the
  // two hours east make it 02:00:01.
  EXPECT_EQ(LocalNotifications::LocalDateText(86'400'000 + 1'500), "1970-01-02 02:00:01");
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
