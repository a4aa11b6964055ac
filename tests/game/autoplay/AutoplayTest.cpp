#include "game/autoplay/Autoplay.h"

#include <gtest/gtest.h>

namespace {

class AutoplayTest : public testing::Test {
 protected:
  void SetUp() override { Autoplay::Reset(); }
  void TearDown() override { Autoplay::Reset(); }

  static Autoplay::Result Play(std::uint32_t seed, int stageLevelFrecuency = 1) {
    Autoplay::Reset();  // as a new process
    Autoplay::Options options;
    options.seed = seed;
    options.stageLevelFrecuency = stageLevelFrecuency;  // 1: a chapter of six stages, the mob levels, then the final one
    return Autoplay::Run(options);
  }
};

// Every stage's gate opens only once its enemies are dead, and the kills' level-ups pause the run
// behind an ability choice: clearing stages shows the mech fought and the choices were taken.
TEST_F(AutoplayTest, AShortChapterIsFoughtAndTheSameSeedGivesTheSameDigest) {
  const Autoplay::Result first = Play(1);
  EXPECT_FALSE(first.stuck) << Autoplay::Describe(first);
  EXPECT_EQ(first.totalStages, 6);
  EXPECT_GE(first.stagesCleared, 4) << Autoplay::Describe(first);
  EXPECT_EQ(first.digest.size(), 32u);

  const Autoplay::Result again = Play(1);
  EXPECT_EQ(again.digest, first.digest);
  EXPECT_EQ(again.frames, first.frames);

  const Autoplay::Result other = Play(2);
  EXPECT_NE(other.digest, first.digest) << "another seed plays other images";
}

// The shipped chapter, its three bosses and the final one included, fought with the mech's own
// hit points (one revive) and won on this seed.
TEST_F(AutoplayTest, TheWholeChapterIsWonWithoutGodModeOnSeed4) {
  const Autoplay::Result run = Play(4, 0);
  EXPECT_TRUE(run.won) << Autoplay::Describe(run);
  EXPECT_FALSE(run.died);
  EXPECT_EQ(run.totalStages, 51);
  EXPECT_EQ(run.stagesCleared, 51);
}

}  // namespace
