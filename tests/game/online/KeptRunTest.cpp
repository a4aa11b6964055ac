/*
 * Checks that a run written as text, with its arguments and security data, reads back unchanged,
 * and that damaged text gives no run but a logged error.
 */
#include "game/online/KeptRun.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"

TEST(KeptRunTest, AWrittenRunReadsBackAsItself) {
  Ferrovane::Json::GameSecurity wire;
  wire.key = "run-key";
  wire.time = 1700000000;
  wire.iterations = 1000;
  const BackendUtils::Arguments args = {{"xp", 120}, {"stage", 3}, {"tutorial", false}};
  const auto kept = KeptRun::Parse(KeptRun::Text(args, GameSecurity(wire)));
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->args, args);
  EXPECT_EQ(kept->security.key, "run-key");
  EXPECT_EQ(kept->security.time, 1700000000);
  EXPECT_EQ(kept->security.iterations, 1000);
}

// The texts range from no JSON at all to a single wrong field. For iterations, 1000 is accepted
// above and 1001 refused here; the last value is 2^64 - 1, which would turn into -1 if forced into
// a signed 64-bit integer.
TEST(KeptRunTest, ARunThatDoesNotParseIsRefusedAndLogged) {
  for (const char* text : {"", "[]", "not json", R"({"key": "k", "time": 0, "iterations": 1})",
                           R"({"args": [], "key": "k", "time": 0, "iterations": 1})",
                           R"({"args": {}, "key": 7, "time": 0, "iterations": 1})",
                           R"({"args": {}, "key": "k", "time": "0", "iterations": 1})",
                           R"({"args": {}, "key": "k", "time": 0, "iterations": 1.5})",
                           R"({"args": {}, "key": "k", "time": 0, "iterations": -1})",
                           R"({"args": {}, "key": "k", "time": 0, "iterations": 1001})",
                           R"({"args": {}, "key": "k", "time": 0, "iterations": 18446744073709551615})"}) {
    // A new capture for each text, so an earlier message cannot satisfy a later check.
    engine::LogCapture log;
    EXPECT_FALSE(KeptRun::Parse(text).has_value()) << text;
    EXPECT_TRUE(log.Contains("does not parse", engine::LogLevel::Error)) << text;
  }
}
