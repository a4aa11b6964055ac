#include "app/vantorra/RunOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(RunOptions, ParsesEveryOption) {
  std::string error;
  auto options = RunOptions::Parse(
      {"--headless", "--frames", "120", "--fixed-dt", "0.02", "--data-dir", "/tmp/d", "--screenshot", "a.png"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->frames, 120);
  EXPECT_FLOAT_EQ(options->fixedDt, 0.02f);
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_EQ(options->screenshot, "a.png");
}

TEST(RunOptions, DefaultsWithoutArguments) {
  std::string error;
  auto options = RunOptions::Parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->headless);
  EXPECT_EQ(options->frames, -1);
  EXPECT_FLOAT_EQ(options->fixedDt, 1.f / 60.f);
}

TEST(RunOptions, RejectsBadArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "12x"},
      {"--fixed-dt", "0"}, {"--fixed-dt", "-0.1"}, {"--fixed-dt", "nan"}, {"--data-dir"}, {"--bogus"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(RunOptions::Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
