/*
 * Pays out three kinds of reward: one for time passed, one for chapter progress and one for a
 * watched video. Each handler reads the stored profile and the content tables, decides on local
 * copies, and calls EditProfile only once the claim holds, so a refusal changes nothing. Replies
 * are built from the profile blocks, which a refusal also carries. The timed reward depends on a
 * stored seed and start time, both renewed at every successful collection.
 */
#include "backend/server/RewardScripts.h"

#include <algorithm>
#include <cmath>

#include "backend/server/ProfileBlocks.h"
#include "backend/server/SecureRandom.h"
#include "backend/server/SeededRandom.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

// In the order of the counts from TimeRewardBlueprints, whose index picks the name here;
// reordering one without the other credits the wrong kind.
constexpr const char* kBlueprintKinds[] = {"weapon", "armor", "tech", "drone"};
constexpr int kMaxDraws = 1'000'000;  // a table of zero-second draws would never end

// Gives -1 when the skill is missing or no integer, which callers can tell from a real level 0.
int SkillLevel(const Json& profile, int skill) {
  const Json skills = profile.value("skills", Json::array());
  const auto index = static_cast<std::size_t>(skill);
  return skills.is_array() && index < skills.size() && skills[index].is_number_integer() ? skills[index].get<int>() : -1;
}

// The Benefits stat at a level (SC per minute), clamped to the table; 0 without one.
std::int64_t PerMinute(const Json& skillsData, int level) {
  if (!skillsData.is_object() || !skillsData.contains("stats") || !skillsData["stats"].is_array()) return 0;
  const Json& stats = skillsData["stats"];
  if (stats.size() <= RewardScripts::kBenefitsSkill || !stats[RewardScripts::kBenefitsSkill].is_object()) return 0;
  const Json values = stats[RewardScripts::kBenefitsSkill].value("values", Json::array());
  if (!values.is_array() || values.empty() || level < 0) return 0;
  // A level past the table takes its last value: with three values, level 5 reads index 2.
  const Json& value = values[std::min<std::size_t>(static_cast<std::size_t>(level), values.size() - 1)];
  return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

Json TimeRewardReply(const Json& profile, bool success) {
  const Json timeReward = profile.value("timeReward", Json::object());
  return {{"success", success},
          {"virtualCurrency", ProfileBlocks::Currencies(profile)},
          {"blueprints", ProfileBlocks::Blueprints(profile)},
          {"timeReward",
           {{"startTime", ProfileBlocks::Int(timeReward, "startTime")},
            {"blueprintSeed", ProfileBlocks::Int(timeReward, "blueprintSeed")}}}};
}

Json ChapterRewardReply(const ScriptContext& ctx, const Json& profile, const Json& energy) {
  return {{"virtualCurrency", ProfileBlocks::Currencies(profile)},
          {"chapterRewards", profile.value("chapterRewards", Json::array())},
          {"energyData", ctx.content().energy.Reply(energy)}};
}

// The progressRewards entry of a chapter and id; null when there is none.
Json ChapterRewardEntry(const Json& progressRewards, std::int64_t chapter, std::int64_t id) {
  // Chapter and id are plain positions in the table's arrays, so reordering the table changes what
  // a pending reward pays.
  const Json chapters = progressRewards.is_object() ? progressRewards.value("chapter", Json::array()) : Json::array();
  if (!chapters.is_array() || chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size()) return nullptr;
  const Json entries = chapters[static_cast<std::size_t>(chapter)].value("data", Json::array());
  if (!entries.is_array() || id < 0 || static_cast<std::size_t>(id) >= entries.size()) return nullptr;
  return entries[static_cast<std::size_t>(id)];
}

}  // namespace

void RewardScripts::Register(ScriptRegistry& scripts) {
  scripts.Register("collectTimeReward", &RewardScripts::CollectTimeReward);
  scripts.Register("collectChapterReward", &RewardScripts::CollectChapterReward);
  scripts.Register("onRewaredVideo", &RewardScripts::OnRewardedVideo);
}

std::array<std::int64_t, 4> RewardScripts::TimeRewardBlueprints(std::int64_t seed, std::int64_t elapsedMs,
                                                                std::int64_t blueprintMaxSeconds) {
  std::array<std::int64_t, 4> counts{};
  if (blueprintMaxSeconds <= 0) return counts;
  SeededRandom random(seed);
  std::int64_t left = elapsedMs;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    // Each blueprint takes two draws from one generator, first its time and then its kind, and
    // swapping them changes the result for a seed. With a maximum of 600 s and 900 s elapsed,
    // draws of 400 s and 550 s give one blueprint: the second overshoots and ends the loop before
    // a kind is drawn.
    left -= random.NextRange(0, blueprintMaxSeconds) * 1000;
    if (left < 0) break;
    counts[static_cast<std::size_t>(random.NextRange(0, 3))] += 1;
  }
  return counts;
}

ScriptReply RewardScripts::CollectTimeReward(ScriptContext& ctx) {
  const Json& stored = ctx.Profile();
  const Json& rules = ctx.content().Table("timeRewardData");
  const Json timeReward = stored.value("timeReward", Json::object());
  const int benefits = SkillLevel(stored, kBenefitsSkill);
  // A missing startTime reads 0, which makes the elapsed time the whole clock value; the cap at
  // maxTime below bounds what that earns.
  const std::int64_t elapsed = ctx.nowMs() - ProfileBlocks::Int(timeReward, "startTime");
  const std::int64_t minTime = ProfileBlocks::Int(rules, "minTime");
  const std::int64_t maxTime = ProfileBlocks::Int(rules, "maxTime");
  if (!rules.is_object() || benefits < 0 || elapsed < minTime || maxTime <= 0) {
    Json reply = TimeRewardReply(stored, false);
    // A refusal reports zeros here whatever the profile holds; the stored start time and seed stay
    // as they are.
    reply["timeReward"] = {{"startTime", 0}, {"blueprintSeed", 0}};
    return ScriptReply::Refused(std::move(reply));
  }
  const std::int64_t span = std::min(elapsed, maxTime);
  // As the client computes it: a 64-bit product floored through single precision.
  const auto product = static_cast<float>(PerMinute(ctx.content().Table("skillsData"), benefits) * (span / 60000));
  const auto sc = static_cast<std::int64_t>(std::floor(product));
  const auto blueprints =
      TimeRewardBlueprints(ProfileBlocks::Int(timeReward, "blueprintSeed"), span, ProfileBlocks::Int(rules, "blueprintMaxTime"));

  Json& profile = ctx.EditProfile();
  ProfileBlocks::Add(profile, "SC", sc);
  // Stores the completed block first, so all four kinds exist before the counts are added.
  profile["blueprints"] = ProfileBlocks::Blueprints(profile);
  for (std::size_t kind = 0; kind < blueprints.size(); ++kind) {
    ProfileBlocks::Add(profile["blueprints"], kBlueprintKinds[kind], blueprints[kind]);
  }
  // The clock restarts at now, so time beyond maxTime and part minutes are not carried over. The
  // new seed fixes the blueprints of the next collection.
  profile["timeReward"] = {{"startTime", ctx.nowMs()}, {"blueprintSeed", SecureRandom::NonNegative(31)}};
  return ScriptReply::Done(TimeRewardReply(profile, true));
}

ScriptReply RewardScripts::CollectChapterReward(ScriptContext& ctx) {
  const std::int64_t chapter = ctx.args().Int("chapter");
  const std::int64_t id = ctx.args().Int("id");
  const Json& stored = ctx.Profile();
  const EnergyRules& energyRules = ctx.content().energy;
  Json energy = energyRules.Recharged(stored.value("energyData", Json::object()), ctx.nowMs());
  // A copy, so the iterator found below stays valid while the profile is edited.
  const Json pending = stored.value("chapterRewards", Json::array());
  const Json key = {{"chapter", chapter}, {"id", id}};
  const auto found = std::find_if(pending.begin(), pending.end(), [&](const Json& reward) {
    return ProfileBlocks::Int(reward, "chapter") == chapter && ProfileBlocks::Int(reward, "id") == id;
  });
  const Json entry = ChapterRewardEntry(ctx.content().Table("progressRewards"), chapter, id);
  // The reward must be both queued in the profile and present in the table. The refusal shows the
  // recharged energy without storing it.
  if (found == pending.end() || !entry.is_object()) {
    Json reply = ChapterRewardReply(ctx, stored, energy);
    reply["error"] = "no such reward is due";
    return ScriptReply::Refused(std::move(reply));
  }
  Json& profile = ctx.EditProfile();
  for (const char* currency : {"HC", "GK", "SK"}) ProfileBlocks::Add(profile, currency, ProfileBlocks::Int(entry, currency));
  // The reward's energy goes on top of the recharged amount, with no clamp in this method.
  ProfileBlocks::Add(energy, "energy", ProfileBlocks::Int(entry, "energy"));
  profile["energyData"] = energy;
  Json& rewards = profile["chapterRewards"];
  // The profile's array still has the order of the copy, so the offset carries over: a match at
  // the third entry erases index 2. One entry goes per call, so a reward queued twice can be
  // collected twice.
  rewards.erase(rewards.begin() + (found - pending.begin()));
  return ScriptReply::Done(ChapterRewardReply(ctx, profile, energy));
}

ScriptReply RewardScripts::OnRewardedVideo(ScriptContext& ctx) {
  const std::string type = ctx.args().Text("type", 32);
  const Json& stored = ctx.Profile();
  const EnergyRules& energyRules = ctx.content().energy;
  Json energy = energyRules.Recharged(stored.value("energyData", Json::object()), ctx.nowMs());
  // Missing fields come back as 0, so a player's first video finds a reset time in the past and
  // starts an allowance.
  Json video = ProfileBlocks::RewardedVideo(stored);
  const Json& rules = ctx.content().Table("rewardedVideo");
  const std::int64_t cap = ProfileBlocks::Int(rules, "energyDailyCap");
  const std::int64_t amount = ProfileBlocks::Int(rules, "energyAmount");
  if (video["energyResetTime"].get<std::int64_t>() < ctx.nowMs()) {  // a new allowance
    // The count holds the videos left, not those watched: with a cap of 5, the first video of an
    // allowance stores 4. The new period runs from this call, not from the end of the last one.
    video["energyCount"] = cap;
    video["energyResetTime"] = ctx.nowMs() + kVideoAllowanceMs;
  }
  // Captures energy by reference, so the success reply, built after the Add below, shows the new
  // amount.
  const auto reply = [&](bool success, const Json& videoRecord) {
    return Json{{"success", success}, {"energyData", energyRules.Reply(energy)}, {"rewardedVideoData", videoRecord}};
  };
  if (type != "energy" || amount <= 0 || video["energyCount"].get<std::int64_t>() <= 0) {
    // A renewal made above lives only in the local copy, so a refused call neither stores nor
    // reports it.
    return ScriptReply::Refused(reply(false, ProfileBlocks::RewardedVideo(stored)));  // as stored
  }
  video["energyCount"] = video["energyCount"].get<std::int64_t>() - 1;
  video["lastVideoTime"] = ctx.nowMs();
  ProfileBlocks::Add(energy, "energy", amount);
  Json& profile = ctx.EditProfile();
  profile["energyData"] = energy;
  profile["rewardedVideoData"] = video;
  return ScriptReply::Done(reply(true, video));
}

}  // namespace backend::server
