/*
 * Sells one skill upgrade per call, priced by how many upgrades the player already has and not by
 * which skill comes up. BuySkill lines the stored levels up with the skills table, collects the
 * skills that can still rise, and checks player level and SC before it draws one at random. The
 * profile is edited only after those checks.
 */
#include "backend/server/SkillScripts.h"

#include <vector>

#include "backend/server/ProfileBlocks.h"
#include "backend/server/SecureRandom.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

// The skill levels, one per skill of the table (-1: not learned).
std::vector<int> SkillLevels(const Json& profile, std::size_t skillCount) {
  // The result has exactly skillCount entries whatever the profile holds: a short list or a
  // non-integer entry leaves -1, and surplus entries are ignored.
  std::vector<int> levels(skillCount, -1);
  const Json skills = profile.value("skills", Json::array());
  for (std::size_t i = 0; i < skillCount && skills.is_array() && i < skills.size(); ++i) {
    if (skills[i].is_number_integer()) levels[i] = skills[i].get<int>();
  }
  return levels;
}

// Gives -1 for a missing entry, which BuySkill takes to mean that no further upgrade is on offer.
std::int64_t Entry(const Json& table, const char* key, std::size_t index) {
  const Json list = table.value(key, Json::array());
  return list.is_array() && index < list.size() && list[index].is_number_integer() ? list[index].get<std::int64_t>() : -1;
}

Json TimeRewardBlock(const Json& profile) {
  const Json timeReward = profile.value("timeReward", Json::object());
  return {{"startTime", ProfileBlocks::Int(timeReward, "startTime")},
          {"blueprintSeed", ProfileBlocks::Int(timeReward, "blueprintSeed")}};
}

Json Reply(const Json& profile, bool success, const std::vector<int>& levels) {
  return {{"success", success},
          {"skills", levels},
          {"virtualCurrency", ProfileBlocks::Currencies(profile)},
          {"timeReward", TimeRewardBlock(profile)}};
}

ScriptReply Refuse(const Json& profile, const std::vector<int>& levels, const char* why) {
  Json reply = Reply(profile, false, levels);
  reply["timeReward"] = {{"startTime", 0}, {"blueprintSeed", 0}};  // nothing for the client to take
  reply["errorCode"] = why;
  return ScriptReply::Refused(std::move(reply));
}

}  // namespace

void SkillScripts::Register(ScriptRegistry& scripts) { scripts.Register("buySkill", &SkillScripts::BuySkill); }

ScriptReply SkillScripts::BuySkill(ScriptContext& ctx) {
  const Json& table = ctx.content().Table("skillsData");
  const Json stats = table.is_object() ? table.value("stats", Json::array()) : Json::array();
  const Json& stored = ctx.Profile();
  std::vector<int> levels = SkillLevels(stored, stats.is_array() ? stats.size() : 0);
  if (levels.empty()) return Refuse(stored, levels, "no skills table");

  std::size_t bought = 0;
  std::vector<std::size_t> open;
  for (std::size_t skill = 0; skill < levels.size(); ++skill) {
    // Level 0 is already one purchase, so a skill counts level + 1: levels -1, 0 and 2 give 0 + 1
    // + 3 = 4, and entry 4 of both lists below applies to the next upgrade.
    bought += static_cast<std::size_t>(std::max(levels[skill] + 1, 0));
    const Json values = stats[skill].is_object() ? stats[skill].value("values", Json::array()) : Json::array();
    // The size is cast before the subtraction so that an empty list gives -1 and not a huge
    // unsigned number; a skill without values is then not open at level -1.
    if (levels[skill] < static_cast<int>(values.size()) - 1) open.push_back(skill);
  }
  const std::int64_t requirement = Entry(table, "levelRequirement", bought);
  const std::int64_t cost = Entry(table, "cost", bought);
  if (open.empty() || requirement < 0 || cost < 0) return Refuse(stored, levels, "every skill is at its last level");
  if (ctx.content().LevelOf(ProfileBlocks::Int(stored, "xp")) < requirement) return Refuse(stored, levels, "level too low");
  if (ProfileBlocks::Int(stored, "SC") < cost) return Refuse(stored, levels, "not enough SC");

  // The check above ensures that open is not empty, so the remainder is defined: with skills 1, 4
  // and 7 open, a draw of 8 picks index 2, skill 7.
  const std::size_t skill = open[static_cast<std::size_t>(SecureRandom::NonNegative(32)) % open.size()];
  levels[skill] += 1;
  Json& profile = ctx.EditProfile();
  ProfileBlocks::Add(profile, "SC", -cost);
  Json skills = profile.value("skills", Json::array());
  // A stored value that is not a list is replaced, and a short one is padded with -1, so that the
  // write at skill stays in range.
  if (!skills.is_array()) skills = Json::array();
  while (skills.size() < levels.size()) skills.push_back(-1);
  skills[skill] = levels[skill];
  profile["skills"] = skills;
  // Only learning the skill brings it to level 0, so later upgrades leave the reward's start time
  // and seed alone.
  if (skill == kBenefitsSkill && levels[skill] == 0) {
    profile["timeReward"] = {{"startTime", ctx.nowMs()}, {"blueprintSeed", SecureRandom::NonNegative(31)}};
  }
  return ScriptReply::Done(Reply(profile, true, levels));
}

}  // namespace backend::server
