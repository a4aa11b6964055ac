/*
 * Feeds argument lists straight to RunOptions::Parse and checks either the parsed fields or the
 * refusal, without opening a window or a server. Parse gives back something that tests false when
 * it refuses, and puts the reason in the string passed to it, which is why the accepting tests
 * print that string on failure. Three tests pin accepted lists and the defaults, and the last runs
 * a table of lists that must be refused.
 */
#include "app/vantorra/RunOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(RunOptions, ParsesEveryOption) {
  std::string error;
  auto options = RunOptions::Parse(
      {"--headless", "--frames", "120", "--fixed-dt", "0.02", "--data-dir", "/tmp/d", "--screenshot", "a.png",
       "--size", "270x480", "--backend", "http://127.0.0.1:8123/", "--scene", "menu", "--dev"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->frames, 120);
  EXPECT_FLOAT_EQ(options->fixedDt, 0.02f);
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_EQ(options->screenshot, "a.png");
  EXPECT_EQ(options->width, 270);
  EXPECT_EQ(options->height, 480);
  EXPECT_EQ(options->backendUrl, "http://127.0.0.1:8123");
  EXPECT_EQ(options->scene, "menu");
  EXPECT_TRUE(options->dev);
}

TEST(RunOptions, AutoplayTakesItsSeedAndGodMode) {
  std::string error;
  // 4294967295 is 2^32 - 1, the largest seed that fits 32 unsigned bits; the refusal table has the
  // next number up, 4294967296.
  auto options = RunOptions::Parse({"--headless", "--autoplay", "--seed", "4294967295", "--god"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->autoplay);
  EXPECT_EQ(options->seed, 4294967295u);
  EXPECT_TRUE(options->god);
  EXPECT_FALSE(options->online) << "offline unless asked";
  // A new Parse starts from the defaults: the seed is 1 again and god mode is off, with nothing
  // carried over from the list before.
  options = RunOptions::Parse({"--headless", "--autoplay"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->seed, 1u);
  EXPECT_FALSE(options->god);
  EXPECT_EQ(options->fallAtStage, -1) << "plays on until the mech dies";
  options = RunOptions::Parse({"--headless", "--autoplay", "--online", "--data-dir", "d", "--fall-at-stage", "3"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->online);
  EXPECT_EQ(options->fallAtStage, 3);
}

TEST(RunOptions, DefaultsWithoutArguments) {
  std::string error;
  auto options = RunOptions::Parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->headless);
  EXPECT_EQ(options->frames, -1);
  EXPECT_FLOAT_EQ(options->fixedDt, 1.f / 60.f);
  // Zero can only mean that no size was given, since --size refuses a zero side such as 0x960.
  EXPECT_EQ(options->width, 0) << "each mode's own default size";
  EXPECT_TRUE(options->backendUrl.empty()) << "a backend in this process";
  EXPECT_EQ(options->scene, "start");
  EXPECT_FALSE(options->dev) << "the developer panels are off by default";
}

TEST(RunOptions, RejectsBadArguments) {
  // Besides missing and malformed values, the table holds options that depend on others: a
  // screenshot needs a frame count above zero, --god, --seed and --online need --autoplay, and
  // --fall-at-stage needs --online. "nan" has its own case because every ordered comparison with
  // it is false, so a bare "not above zero" check would let it through. "Menu" fails where "menu"
  // is accepted, so scene names are case-sensitive.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "12x"},
      {"--fixed-dt", "0"}, {"--fixed-dt", "-0.1"}, {"--fixed-dt", "nan"}, {"--data-dir"}, {"--bogus"},
      {"--scene"}, {"--scene", "Menu"},
      {"--size", "540"}, {"--size", "0x960"}, {"--size", "540x-1"}, {"--size", "20000x10"}, {"--size", "5x5x5"},
      {"--screenshot", "a.png"}, {"--screenshot", "a.png", "--frames", "0"},
      {"--backend"}, {"--backend", "127.0.0.1:8123"}, {"--backend", "https://h:1"}, {"--backend", "http://"},
      {"--backend", "http://h:0"}, {"--backend", "http://h:port"}, {"--backend", "http://h:1/path"},
      {"--backend", "http://u@h:1"},
      {"--autoplay"}, {"--headless", "--autoplay", "--seed"}, {"--headless", "--autoplay", "--seed", "-1"},
      {"--headless", "--autoplay", "--seed", "4294967296"}, {"--headless", "--god"}, {"--headless", "--seed", "5"},
      {"--headless", "--online"}, {"--online"},
      {"--headless", "--autoplay", "--fall-at-stage", "2"}, {"--headless", "--autoplay", "--online", "--fall-at-stage"},
      {"--headless", "--autoplay", "--online", "--fall-at-stage", "-1"},
  };
  for (const auto& args : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the check of the
    // next.
    std::string error;
    EXPECT_FALSE(RunOptions::Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
