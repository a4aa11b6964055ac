/*
 * Checks the buySkill script: what a purchase costs, which conditions refuse it, and how Benefits
 * starts the timed reward. A skill stands at -1 until learned and then counts up from 0, so the
 * number of purchases so far, which sets the next cost, can be read from the array. Tests that
 * need a certain state write it with testSetProfile before buying.
 */
#include <gtest/gtest.h>

#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {


// The fixture's skills: two levels each but Initial_Powerup (one); purchases 1..4 cost 100, 200,
// 300, 400, then 500 SC and need player levels 0, 0, 2, then 3 (level 2 from 200 xp).
class SkillScriptsTest : public ScriptedProfileTest {};

TEST_F(SkillScriptsTest, EachPurchaseRaisesOneSkillForTheNextCost) {
  int sc = 4567;
  for (int cost : {100, 200}) {
    SCOPED_TRACE(cost);
    const auto before = Profile()["skills"];
    const auto reply = Run("buySkill");
    sc -= cost;
    EXPECT_EQ(reply["success"], true);
    EXPECT_EQ(reply["virtualCurrency"]["SC"], sc);
    int raised = 0;
    // The test does not fix which skill rises. Each one is checked as well as the sum, because a
    // rise of 2 and a fall of 1 would also add up to 1.
    for (std::size_t skill = 0; skill < 9; ++skill) {
      const int was = before[skill].get<int>();
      const int now = reply["skills"][skill].get<int>();
      EXPECT_TRUE(now == was || now == was + 1);
      raised += now - was;
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Profile()["skills"], reply["skills"]);
    EXPECT_EQ(Profile()["SC"], sc);
  }
}

TEST_F(SkillScriptsTest, APurchaseBeyondTheLevelTheSCOrTheTableIsRefused) {
  const nlohmann::json full = {1, 1, 1, 1, 1, 1, 1, 1, 0};
  // Each case misses narrowly or has nothing left to buy. Two learned skills make the next
  // purchase the third, which needs 200 xp and has 199; one learned skill makes it the second,
  // which costs 200 SC and has 199.
  const struct {
    const char* what;
    nlohmann::ordered_json state;
  } cases[] = {
      {"level 0 for the third purchase", {{"skills", {0, 0, -1, -1, -1, -1, -1, -1, -1}}, {"xp", 199}}},
      {"too little SC", {{"skills", {0, -1, -1, -1, -1, -1, -1, -1, -1}}, {"SC", 199}}},
      {"every skill full", {{"skills", full}, {"xp", 100000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Run("testSetProfile", c.state);
    const auto before = Profile();
    const auto reply = Run("buySkill");
    EXPECT_EQ(reply["success"], false);
    EXPECT_EQ(reply["timeReward"]["startTime"], 0);
    EXPECT_EQ(reply["skills"], before["skills"]);
    EXPECT_EQ(reply["virtualCurrency"]["SC"], before["SC"]);
    // Comparing whole profiles also catches changes to fields the reply does not carry.
    EXPECT_EQ(Profile(), before);
  }
  Run("testSetProfile", {{"skills", {0, 0, -1, -1, -1, -1, -1, -1, -1}}, {"xp", 200}, {"SC", 300}});
  EXPECT_EQ(Run("buySkill")["success"], true);  // level 2 reached
}

TEST_F(SkillScriptsTest, LearningBenefitsStartsTheTimedReward) {
  Run("testSetProfile", {{"skills", {1, 1, 1, 1, 1, 1, 1, -1, 0}}, {"xp", 400}});  // only Benefits can rise
  // Moving the clock off its start value shows that the reward takes the time of the purchase.
  now_ += 777;
  const auto reply = Run("buySkill");
  EXPECT_EQ(reply["success"], true);
  EXPECT_EQ(reply["skills"][7], 0);
  EXPECT_EQ(reply["timeReward"]["startTime"], kStartMs + 777);
  EXPECT_EQ(Profile()["timeReward"], reply["timeReward"]);
}

}  // namespace
}  // namespace backendtest
