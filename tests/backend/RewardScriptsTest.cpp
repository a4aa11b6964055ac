/*
 * Checks the scripts that hand out rewards: the timed reward, chapter rewards and energy videos,
 * together with the seeded draws behind the timed one. The first two tests call the generator and
 * the draw directly with known seeds. The fixture tests set up a profile with testSetProfile, move
 * now_, run a script, and then compare its reply with the profile read back. Both are checked
 * because a script could answer correctly and still store something else.
 */
#include <gtest/gtest.h>

#include "backend/server/RewardScripts.h"
#include "backend/server/SeededRandom.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::server::RewardScripts;
using backend::server::SeededRandom;

TEST(SeededRandomTest, GivesTheGamesSequence) {
  SeededRandom ints(1);
  EXPECT_EQ(ints.NextInt(), 1015568748);
  EXPECT_EQ(ints.NextInt(), 1586792639);
  EXPECT_EQ(ints.NextInt(), 321897341);
  // Starts again from seed 1, since each draw moves the generator on. The first expected values
  // match the raw draws above scaled by 3 / 2^31: 1015568748 gives 1.42, cut to 1, and 1586792639
  // gives 2.22, cut to 2. The upper bound 3 does not come up.
  SeededRandom range(1);
  for (std::int64_t expected : {1, 2, 0, 2, 2}) EXPECT_EQ(range.NextRange(0, 3), expected);
  // Reversed bounds and a span as wide as m are both errors, not clamped.
  EXPECT_THROW(range.NextRange(3, 2), std::invalid_argument);
  EXPECT_THROW(range.NextRange(0, SeededRandom::m), std::invalid_argument);
}

TEST(TimeRewardBlueprintsTest, DrawsDelaysUntilTheTimeIsSpent) {
  // From seed 1 with 0..3 s delays the draws run: delay 1, kind 2, delay 0, kind 2, delay 2, ...
  const struct {
    std::int64_t elapsedMs;
    std::array<std::int64_t, 4> counts;
  } cases[] = {{999, {0, 0, 0, 0}}, {1000, {0, 0, 2, 0}}, {2500, {0, 0, 2, 0}}};
  // At 999 ms the first delay of 1 s does not fit. At 1000 ms it does, and the next delay of 0
  // costs nothing, so kind 2 is counted twice. The third delay would end at 3 s, so 2500 ms gives
  // no more.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsedMs);
    EXPECT_EQ(RewardScripts::TimeRewardBlueprints(1, c.elapsedMs, 3), c.counts);
  }
  // With a longest delay of 0 no draw would use up time, so the expected answer is no blueprints,
  // however long the wait.
  EXPECT_EQ(RewardScripts::TimeRewardBlueprints(1, 28'800'000, 0), (std::array<std::int64_t, 4>{}));
}

// The fixture's timed reward: collectable after 10 minutes, growing for 8 hours, delays up to an
// hour; Benefits gives 2 SC a minute at level 0.
class RewardScriptsTest : public ScriptedProfileTest {
 protected:
  // Replaces all nine skill levels. -1 means not learned and 0 is the first level, so this learns
  // the skill in slot 7 alone.
  void LearnBenefits() { Run("testSetProfile", {{"skills", {-1, -1, -1, -1, -1, -1, -1, 0, -1}}}); }
};

TEST_F(RewardScriptsTest, CollectTimeRewardGrantsWhatThePreviewDraws) {
  LearnBenefits();
  // A known seed lets the test repeat the script's draw below.
  Run("testSetProfile", {{"timeReward", {{"startTime", kStartMs}, {"blueprintSeed", 12345}}}});
  now_ += 9 * 3'600'000;  // past the 8 hours
  const auto reply = Run("collectTimeReward");
  EXPECT_EQ(reply["success"], true);
  // The wait is passed in milliseconds but the longest delay in seconds. Eight hours are used
  // although nine have passed, because growth stops there.
  const auto drawn = RewardScripts::TimeRewardBlueprints(12345, 8 * 3'600'000, 3600);
  const nlohmann::json blueprints = {{"weapon", drawn[0]}, {"armor", drawn[1]}, {"tech", drawn[2]}, {"drone", drawn[3]}};
  // Without this, a draw of nothing would make the blueprint comparisons pass trivially.
  EXPECT_GT(drawn[0] + drawn[1] + drawn[2] + drawn[3], 0);
  EXPECT_EQ(reply["blueprints"], blueprints);
  EXPECT_EQ(reply["virtualCurrency"]["SC"], 4567 + 2 * 480);
  // The next reward starts from the moment of collecting; the ninth hour is not carried over.
  EXPECT_EQ(reply["timeReward"]["startTime"], now_.load());

  const auto stored = Profile();
  EXPECT_EQ(stored["blueprints"], blueprints);
  EXPECT_EQ(stored["SC"], 4567 + 960);
  EXPECT_EQ(stored["timeReward"], reply["timeReward"]);
}

TEST_F(RewardScriptsTest, CollectTimeRewardWaitsForItsMinimumAndTheSkill) {
  // An hour is well past the ten-minute minimum, so the missing skill is what causes this refusal.
  now_ += 3'600'000;
  const auto unlearned = Run("collectTimeReward");
  EXPECT_EQ(unlearned["success"], false);
  EXPECT_EQ(unlearned["timeReward"]["startTime"], 0);
  EXPECT_EQ(unlearned["virtualCurrency"]["SC"], 4567);

  LearnBenefits();
  Run("testSetProfile", {{"timeReward", {{"startTime", now_.load()}, {"blueprintSeed", 7}}}});
  // One millisecond short of 600,000.
  now_ += 599'999;
  const auto early = Run("collectTimeReward");
  EXPECT_EQ(early["success"], false);
  // A refusal leaves the start where it was, so the player does not lose the time already waited.
  EXPECT_EQ(Profile()["timeReward"]["startTime"], now_.load() - 599'999);
  EXPECT_EQ(Profile()["SC"], 4567);

  now_ += 1;  // exactly the minimum
  const auto due = Run("collectTimeReward");
  EXPECT_EQ(due["success"], true);
  // Ten minutes at 2 SC each give 20.
  EXPECT_EQ(due["virtualCurrency"]["SC"], 4567 + 2 * 10);
}

// The fixture's chapter 0 rewards: stage 10 gives 10 energy and a silver key, stage 20 a golden
// key and 20 HC.
TEST_F(RewardScriptsTest, CollectChapterRewardGrantsAPendingRewardOnce) {
  Run("testSetProfile", {{"chapterRewards", {{{"chapter", 0}, {"id", 0}}, {{"chapter", 0}, {"id", 1}}}}});
  // Takes the later reward first, to show that pending rewards can be collected in any order.
  const auto second = Run("collectChapterReward", {{"chapter", 0}, {"id", 1}});
  EXPECT_FALSE(second.contains("error"));
  // The golden key and 20 HC arrive (123 + 20 = 143), while the silver keys stay at 2 until the
  // other reward is taken.
  EXPECT_EQ(second["virtualCurrency"], nlohmann::json({{"HC", 143}, {"SC", 4567}, {"SK", 2}, {"GK", 1}}));
  EXPECT_EQ(second["chapterRewards"], nlohmann::json({{{"chapter", 0}, {"id", 0}}}));
  EXPECT_EQ(second["energyData"]["energy"], 20);

  const auto first = Run("collectChapterReward", {{"chapter", 0}, {"id", 0}});
  EXPECT_EQ(first["virtualCurrency"]["SK"], 3);
  EXPECT_EQ(first["energyData"]["energy"], 30);  // above the natural maximum
  EXPECT_GT(first["energyData"]["maxEnergy"], 0);
  EXPECT_EQ(first["chapterRewards"], nlohmann::json::array());
  const auto stored = Profile();
  EXPECT_EQ(stored["SK"], 3);
  EXPECT_EQ(stored["GK"], 1);
  EXPECT_EQ(stored["HC"], 143);
  EXPECT_EQ(stored["energyData"]["energy"], 30);
  EXPECT_EQ(stored["chapterRewards"], nlohmann::json::array());
}

TEST_F(RewardScriptsTest, CollectChapterRewardRefusesRewardsNotDue) {
  // The chapter 3 entry is put among the pending rewards on purpose, so its refusal comes from the
  // reward table and not from the pending list.
  Run("testSetProfile", {{"chapterRewards", {{{"chapter", 0}, {"id", 0}}, {{"chapter", 3}, {"id", 0}}}}});
  const struct {
    const char* what;
    int chapter, id;
  } refusals[] = {{"not pending", 0, 1}, {"no such chapter in the table", 3, 0}, {"negative", -1, -1}};
  const auto before = Profile();
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    const auto reply = Run("collectChapterReward", {{"chapter", r.chapter}, {"id", r.id}});
    EXPECT_TRUE(reply.contains("error"));
    // A refusal still carries the current balances and pending list.
    EXPECT_EQ(reply["virtualCurrency"]["HC"], 123);
    EXPECT_EQ(reply["chapterRewards"], before["chapterRewards"]);
  }
  // The refused calls did not use up the reward that is really due. It pays once, taking the
  // silver keys from 2 to 3.
  EXPECT_EQ(Run("collectChapterReward", {{"chapter", 0}, {"id", 0}}).contains("error"), false);
  EXPECT_TRUE(Run("collectChapterReward", {{"chapter", 0}, {"id", 0}}).contains("error"));  // once only
  EXPECT_EQ(Profile()["SK"], 3);
}

// The fixture's videos: 2 energy videos a day, 5 energy each.
TEST_F(RewardScriptsTest, EnergyVideosGiveEnergyUpToTheDailyCap) {
  Run("enterGame");  // 20 -> 15
  now_ += 1000;
  // The day runs from the first video. All three replies expect this same time, so later videos do
  // not push the renewal back.
  const std::int64_t renewal = now_.load() + 24 * 3'600'000;
  const struct {
    bool success;
    // count is what is left of the day's allowance: 2 - 1 = 1, then 0. The third video is refused
    // and leaves the energy at 25.
    int energy, count;
  } videos[] = {{true, 20, 1}, {true, 25, 0}, {false, 25, 0}};
  for (const auto& v : videos) {
    const auto reply = Run("onRewaredVideo", {{"type", "energy"}});
    EXPECT_EQ(reply["success"], v.success);
    EXPECT_EQ(reply["energyData"]["energy"], v.energy);
    EXPECT_GT(reply["energyData"]["maxEnergy"], 0);
    EXPECT_EQ(reply["rewardedVideoData"]["energyCount"], v.count);
    EXPECT_EQ(reply["rewardedVideoData"]["energyResetTime"], renewal);
  }
  const auto stored = Profile();
  EXPECT_EQ(stored["energyData"]["energy"], 25);
  EXPECT_EQ(stored["rewardedVideoData"]["energyCount"], 0);
  EXPECT_EQ(stored["rewardedVideoData"]["lastVideoTime"], kStartMs + 1000);

  now_ = renewal + 1;  // the allowance renews (and the day-old ticket has expired)
  LoginDevice(client(), "device-1");
  const auto next = Run("onRewaredVideo", {{"type", "energy"}});
  EXPECT_EQ(next["success"], true);
  // A new allowance of 2, less this video. The energy goes from 25 to 30, so a day above the
  // maximum neither recharged it nor cut it back.
  EXPECT_EQ(next["rewardedVideoData"]["energyCount"], 1);
  EXPECT_EQ(Profile()["energyData"]["energy"], 30);
}

TEST_F(RewardScriptsTest, AVideoOfAnotherTypeGrantsNothing) {
  for (const char* type : {"crate", "", "energy'--"}) {
    SCOPED_TRACE(type);
    const auto reply = Run("onRewaredVideo", {{"type", type}});
    EXPECT_EQ(reply["success"], false);
    EXPECT_EQ(reply["energyData"]["energy"], 20);
    EXPECT_EQ(reply["rewardedVideoData"]["energyCount"], 0);
  }
  // The refused videos did not start a daily period either.
  EXPECT_EQ(Profile()["rewardedVideoData"]["energyResetTime"], 0);
  EXPECT_EQ(Profile()["energyData"]["energy"], 20);
}

}  // namespace
}  // namespace backendtest
