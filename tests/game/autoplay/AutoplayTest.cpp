#include "game/autoplay/Autoplay.h"

#include <gtest/gtest.h>

namespace {

class AutoplayTest : public testing::Test {
 protected:
  void SetUp() override { Autoplay::Reset(); }
  void TearDown() override { Autoplay::Reset(); }

  static Autoplay::Result Play(std::uint32_t seed) {
    Autoplay::Reset();  // as a new process
    Autoplay::Options options;
    options.seed = seed;
    options.stageLevelFrecuency = 1;  // a chapter of six stages: the mob levels, then the final one
    return Autoplay::Run(options);
  }
};

TEST_F(AutoplayTest, AShortChapterIsWonAndTheSameSeedGivesTheSameDigest) {
  const Autoplay::Result first = Play(11);
  EXPECT_TRUE(first.won) << Autoplay::Describe(first);
  EXPECT_FALSE(first.died);
  EXPECT_FALSE(first.stuck);
  EXPECT_EQ(first.totalStages, 6);
  EXPECT_EQ(first.stagesCleared, 6);
  EXPECT_EQ(first.digest.size(), 32u);

  const Autoplay::Result again = Play(11);
  EXPECT_EQ(again.digest, first.digest);
  EXPECT_EQ(again.frames, first.frames);

  const Autoplay::Result other = Play(12);
  EXPECT_TRUE(other.won) << Autoplay::Describe(other);
  EXPECT_NE(other.digest, first.digest) << "another seed plays other images";
}

}  // namespace
