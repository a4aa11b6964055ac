/*
 * Runs each wrapper call against the engine's PlayerPrefs, kept in a temporary folder that belongs
 * to the test. Values are seeded or read back through PlayerPrefs directly, so a wrapper call is
 * checked against the store and not only against itself, while LogCapture collects what the call
 * prints. PrefsWrapper::debug decides whether lines are printed; it is static, so the fixture
 * switches it off after each test.
 */
#include "game/data/PrefsWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "tests/game/data/PlayerProfileTestSupport.h"

namespace {

using engine::LogCapture;
using engine::PlayerPrefs;

// Keeps the messages in the order they were logged, so comparing the whole list also catches an
// extra, missing or reordered line.
std::vector<std::string> Lines(const LogCapture& capture) {
  std::vector<std::string> lines;
  for (const auto& entry : capture.entries()) lines.push_back(entry.message);
  return lines;
}

class PrefsWrapperTest : public testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::ResetForTests(folder_.path()); }
  void TearDown() override {
    PrefsWrapper::debug = false;
    PlayerPrefs::ResetForTests();
  }

  // Being a member, the folder outlives TearDown, which points PlayerPrefs elsewhere before the
  // directory is removed.
  profile_test::TempFolder folder_;
};

struct LoggedCall {
  const char* what;
  std::function<void()> call;
  std::vector<std::string> lines;
};

TEST_F(PrefsWrapperTest, DebugWritesOneLinePerCallAndPassesThrough) {
  // Seeded through PlayerPrefs while debug is still off, so the first captured line comes from the
  // wrapper.
  PlayerPrefs::SetInt("count", 4);
  PlayerPrefs::SetString("label", "red");
  PlayerPrefs::SetFloat("volume", 0.25f);
  PrefsWrapper::debug = true;

  // The order matters because the calls share one store: the reads expect the seeded 4, "red" and
  // 0.25 and must run before the writes and deletes that change them.
  const std::vector<LoggedCall> calls = {
      {"HasKey", [] { EXPECT_TRUE(PrefsWrapper::HasKey("count")); }, {"PrefsWrapper> HasKey count"}},
      {"GetInt", [] { EXPECT_EQ(PrefsWrapper::GetInt("count"), 4); }, {"PrefsWrapper> GetInt count"}},
      {"GetString", [] { EXPECT_EQ(PrefsWrapper::GetString("label"), "red"); }, {"PrefsWrapper> GetInt label"}},
      {"GetString default", [] { EXPECT_EQ(PrefsWrapper::GetString("none", "dflt"), "dflt"); },
       {"PrefsWrapper> GetInt none"}},
      {"GetFloat", [] { EXPECT_EQ(PrefsWrapper::GetFloat("volume"), 0.25f); }, {"PrefsWrapper> GetInt volume"}},
      {"SetInt", [] { PrefsWrapper::SetInt("AskedPermissionNotification", 1); },
       {"PrefsWrapper> SetKey AskedPermissionNotification: 1"}},
      {"SetString", [] { PrefsWrapper::SetString("label", "blue"); }, {"PrefsWrapper> SetKey label: blue"}},
      {"SetFloat", [] { PrefsWrapper::SetFloat("volume", 0.5f); }, {"PrefsWrapper> SetKey volume: 0.5"}},
      {"DeleteKey", [] { PrefsWrapper::DeleteKey("count"); }, {"PrefsWrapper> DeleteKey count"}},
      {"Save",
       [] { PrefsWrapper::Save(); },
       {"**************************************", "BEWARE!!!!!", "LIZARDS, DEMONS & DRAGONS AHEAD!!!!",
        "**************************************", "PrefsWrapper> Save"}},
      {"DeleteAll", [] { PrefsWrapper::DeleteAll(); }, {"PrefsWrapper> DeleteAll"}},
  };
  for (const auto& [what, call, lines] : calls) {
    // A new capture for each call keeps its lines apart from those of earlier calls; Save alone is
    // expected to give five.
    LogCapture capture;
    call();
    EXPECT_EQ(Lines(capture), lines) << what;
  }
}

TEST_F(PrefsWrapperTest, WritesReachTheStoredSettings) {
  PrefsWrapper::SetInt("HasNotificationPermission", 1);
  PrefsWrapper::SetString("deviceId", "dev-1");
  PrefsWrapper::SetFloat("volume", 0.75f);
  PrefsWrapper::Save();
  // Reopens the same folder, so the values below must come from what Save wrote and not from
  // memory.
  PlayerPrefs::ResetForTests(folder_.path());
  EXPECT_EQ(PlayerPrefs::GetInt("HasNotificationPermission"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("deviceId"), "dev-1");
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);

  PrefsWrapper::DeleteKey("volume");
  EXPECT_FALSE(PrefsWrapper::HasKey("volume"));
  PrefsWrapper::DeleteAll();
  EXPECT_FALSE(PrefsWrapper::HasKey("deviceId"));
}

TEST_F(PrefsWrapperTest, QuietWithoutDebugAndDefaultsForMissingKeys) {
  LogCapture capture;
  EXPECT_EQ(PrefsWrapper::GetInt("missing"), 0);
  EXPECT_EQ(PrefsWrapper::GetString("missing"), "");
  EXPECT_EQ(PrefsWrapper::GetFloat("missing"), 0.f);
  PrefsWrapper::SetString("deviceId", "dev-quiet");
  PrefsWrapper::Save();
  EXPECT_TRUE(capture.entries().empty());
}

TEST_F(PrefsWrapperTest, DebugNeverPrintsTheDeviceId) {
  PrefsWrapper::debug = true;
  LogCapture capture;
  PrefsWrapper::SetString("deviceId", "9f8e7d6c-secret");
  EXPECT_EQ(PrefsWrapper::GetString("deviceId"), "9f8e7d6c-secret");
  PrefsWrapper::Save();
  // Looking for the leading part alone also catches a shortened value; the next check makes sure
  // the write was still logged under its key.
  EXPECT_FALSE(capture.Contains("9f8e7d6c"));
  EXPECT_TRUE(capture.Contains("PrefsWrapper> SetKey deviceId: "));
}

}  // namespace
