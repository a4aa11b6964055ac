/*
 * Checks that the device identifier is made once per data folder, read back after a restart and
 * replaced when the stored file is unusable. Each test works in its own temporary folder, and Use
 * imitates a restart by setting the data path and then resetting SystemInfo.
 */
#include "engine/core/SystemInfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace {

namespace fs = std::filesystem;

class SystemInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    root = fs::path(testing::TempDir()) / ("systeminfo-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    Use("a");
  }
  void TearDown() override {
    engine::Application::SetPersistentDataPath({});
    engine::SystemInfo::ResetForTests();
    fs::remove_all(root);
  }
  void Use(const std::string& folder) {
    engine::Application::SetPersistentDataPath(root / folder);
    engine::SystemInfo::ResetForTests();
  }
  fs::path root;
};

TEST_F(SystemInfoTest, TheIdentifierIsMadeOnceAndKeptInTheDataFolder) {
  const std::string first = engine::SystemInfo::deviceUniqueIdentifier();
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  Use("a");  // a restart reads it back
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), first);

  struct stat info {};
  ASSERT_EQ(::stat((root / "a" / "device-id").c_str(), &info), 0);
  // The mask keeps the nine permission bits; 0600 lets only the owner read and write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  Use("b");  // another installation has its own
  EXPECT_NE(engine::SystemInfo::deviceUniqueIdentifier(), first);
}

TEST_F(SystemInfoTest, ABrokenStoredIdentifierIsMovedAsideAndReplaced) {
  // An ofstream doesn't create missing folders, so this has to come first.
  fs::create_directories(root / "a");
  std::ofstream(root / "a" / "device-id") << "not an id\n";
  engine::LogCapture log;
  const std::string id = engine::SystemInfo::deviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(log.Contains("not valid", engine::LogLevel::Error));
  EXPECT_FALSE(log.Contains(id));  // the identifier itself is never logged
  EXPECT_TRUE(fs::exists(root / "a" / "device-id.corrupt"));
  // Reading again after a reset shows that the replacement was stored, not just returned.
  Use("a");
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), id);
}

}  // namespace
