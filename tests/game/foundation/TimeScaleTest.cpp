/*
 * Checks how named holds, an offline switch and a run factor combine into the engine's time scale.
 * A hold or being offline forces 0, and otherwise the run factor applies. The state is static, so
 * the fixture resets it before and after a test to keep one from leaking into the next.
 */
#include "game/foundation/TimeScale.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Time.h"

namespace {

class TimeScaleTest : public ::testing::Test {
 protected:
  void SetUp() override { TimeScale::Reset(); }
  void TearDown() override { TimeScale::Reset(); }
};

TEST_F(TimeScaleTest, OverlappingHoldsKeepPlayFrozenUntilBothAreReleased) {
  TimeScale::Pause("levelUp");
  TimeScale::Pause("pause");
  EXPECT_EQ(engine::Time::timeScale, 0.f);
  TimeScale::Resume("levelUp");
  EXPECT_EQ(engine::Time::timeScale, 0.f);
  EXPECT_TRUE(TimeScale::IsHeld("pause"));
  TimeScale::Resume("pause");
  EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(TimeScaleTest, AnOwnerHoldsOnceAndReleasingAnAbsentHoldChangesNothing) {
  TimeScale::Pause("boss");
  TimeScale::Pause("boss");
  // One release undoes both calls: holds are kept by name, not counted.
  TimeScale::Resume("boss");
  EXPECT_FALSE(TimeScale::paused());
  TimeScale::Resume("never");
  EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(TimeScaleTest, OfflineFreezesOverTheRunFactorAndReturnsToIt) {
  TimeScale::SetRunFactor(0.25f);
  EXPECT_EQ(engine::Time::timeScale, 0.25f);
  TimeScale::SetOffline(true);
  EXPECT_EQ(engine::Time::timeScale, 0.f);
  TimeScale::Pause("pause");
  TimeScale::SetOffline(false);
  EXPECT_EQ(engine::Time::timeScale, 0.f);  // the pause still holds
  // Dropping the holds brings back the run factor of 0.25, not 1.
  TimeScale::ResumeAll();
  EXPECT_EQ(engine::Time::timeScale, 0.25f);
}

TEST_F(TimeScaleTest, ABadFactorReadsAsZero) {
  TimeScale::SetRunFactor(-2.f);
  EXPECT_EQ(TimeScale::runFactor(), 0.f);
  TimeScale::SetRunFactor(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(engine::Time::timeScale, 0.f);
}

}  // namespace
