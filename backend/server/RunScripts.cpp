/*
 * Opens and closes game runs and reports energy. Entering a game spends energy and stores a
 * security block with a fresh key, start time and iteration count. The run's end is read into a
 * report, checked against that block, the content tables and fixed limits, and only then credited
 * to the profile. Closing the run empties the key, so one opened run can be credited once. The
 * energy call and the entry share one helper that recharges the stored record first.
 */
#include "backend/server/RunScripts.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backend/server/ProfileBlocks.h"
#include "backend/server/RunHash.h"
#include "backend/server/SecureRandom.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

// The stored energy record brought forward to now, saved when it moved.
Json CurrentEnergy(ScriptContext& ctx) {
  // The comparison uses null for a missing record, so a profile without energyData gets one
  // stored, while an unchanged record causes no edit.
  const Json& stored = ctx.Profile();
  const Json recharged = ctx.content().energy.Recharged(stored.value("energyData", Json::object()), ctx.nowMs());
  if (stored.value("energyData", Json()) != recharged) ctx.EditProfile()["energyData"] = recharged;
  return recharged;
}

Json NewSecurityBlock(std::int64_t nowMs) {
  // The +1 lets both limits come up: with limits of 3 and 7 the span is 5, and the remainders 0 to
  // 4 give 3 to 7.
  const int span = RunScripts::kMaxIterations - RunScripts::kMinIterations + 1;
  return {{"time", nowMs},
          {"key", SecureRandom::Hex(16)},
          {"iterations", RunScripts::kMinIterations + static_cast<int>(SecureRandom::NonNegative(16) % span)},
          {"randomSeed", SecureRandom::NonNegative(31)},
          {"revives", RunScripts::kRevivesPerRun}};
}

// Levels index the table directly. One past its end pays 0, and so does a negative one, which
// becomes a huge index in the cast.
std::int64_t LevelReward(const Json& progressRewards, int level) {
  if (!progressRewards.is_object()) return 0;
  const Json rewards = progressRewards.value("level", Json::array());
  const auto index = static_cast<std::size_t>(level);
  return rewards.is_array() && index < rewards.size() && rewards[index].is_number_integer()
             ? rewards[index].get<std::int64_t>()
             : 0;
}

// The highest xp of any chapter, not of the chapter played. Without a usable table it is 0, and
// then only runs that report no xp pass.
std::int64_t MaxRunXp(const Json& xpPerChapter) {
  std::int64_t most = 0;
  if (!xpPerChapter.is_object() || !xpPerChapter.contains("xp") || !xpPerChapter["xp"].is_array()) return 0;
  for (const auto& xp : xpPerChapter["xp"]) {
    if (xp.is_number_integer()) most = std::max(most, xp.get<std::int64_t>());
  }
  return most;
}

// The catalog class of an equipment item id; none for anything else.
std::optional<std::string> EquipmentClass(const CatalogStore& catalog, const std::string& itemId) {
  for (const char* itemClass : {"weapon", "armor", "tech", "drone"}) {
    if (catalog.FindItem(itemId, itemClass)) return std::string(itemClass);
  }
  return std::nullopt;
}

std::vector<std::string> SplitIds(const std::string& joined) {
  std::vector<std::string> ids;
  std::stringstream in(joined);
  // Empty pieces are dropped, so "a,,b," gives a and b, and an empty text gives no items.
  for (std::string id; std::getline(in, id, ',');) {
    if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

// What a run reports, read in the order the game sends it.
struct RunReport {
  int sc, xp, hc, weapon, armor, tech, drone, stage, chapter;
  std::vector<std::string> items;
};

RunReport ReadReport(const FieldReader& args) {
  // The values fill the struct by position, so WB, AB, TB and DB must stay in the order weapon,
  // armor, tech, drone.
  return {args.Int("SC"),    args.Int("xp"),    args.Int("HC"),    args.Int("WB"),      args.Int("AB"),
          args.Int("TB"),    args.Int("DB"),    args.Int("stage"), args.Int("chapter"), SplitIds(args.Text("collectedItems"))};
}

// Why the run's end cannot be credited; empty when it can.
std::string VerifyRun(ScriptContext& ctx, const RunReport& run) {
  const Json security = ctx.Profile().value("security", Json::object());
  const std::string key = security.value("key", std::string());
  // An empty key means that no game was entered or that the last run was already credited.
  if (key.empty()) return "no run is open";
  const FieldReader& args = ctx.args();
  if (args.Text("sessionTicket") != ctx.ticket()) return "the run belongs to another session";
  if (args.Text("version") != ctx.content().versionSuffix) return "unknown version";
  // Hashes the raw arguments, since their order and text form count, with the time and iterations
  // stored when the run was opened and not with anything the report says about them.
  const std::string expected = RunHash::Compute(args.raw(), key, ProfileBlocks::Int(security, "time"),
                                                static_cast<int>(ProfileBlocks::Int(security, "iterations")),
                                                ctx.content().securitySalt);
  if (args.Text("hash", 256) != expected) return "the request hash does not match";

  const int chapter = static_cast<int>(ProfileBlocks::Int(ctx.Profile(), "chapter"));
  // The stage may lie below zero, down to the lowest reported one. The chapter may be any from 0
  // to the player's own, so earlier chapters can be replayed.
  const bool inBounds = run.sc >= 0 && run.sc <= RunScripts::kMaxRunSC && run.hc >= 0 && run.hc <= RunScripts::kMaxRunHC &&
                        run.xp >= 0 && run.xp <= MaxRunXp(ctx.content().Table("xpPerChapter")) && run.stage >= RunScripts::kLowestReportedStage &&
                        run.stage <= RunScripts::kStagesPerChapter && run.chapter >= 0 && run.chapter <= chapter &&
                        static_cast<int>(run.items.size()) <= RunScripts::kMaxRunItems;
  if (!inBounds) return "the run reports more than a run can earn";
  for (int blueprints : {run.weapon, run.armor, run.tech, run.drone}) {
    if (blueprints < 0 || blueprints > RunScripts::kMaxRunBlueprints) return "the run reports more than a run can earn";
  }
  for (const auto& id : run.items) {
    // CreditRun dereferences the class of each item without a test and relies on this check having
    // passed.
    if (!EquipmentClass(ctx.content().catalog, id)) return "the run reports an unknown item";
  }
  // With a minimum of 20,000 ms per stage, a report of stage 5 needs 100,000 ms since the run was
  // opened. Stages of 0 or below need none, because the max keeps the product from going negative.
  if (ctx.nowMs() - ProfileBlocks::Int(security, "time") < std::max(run.stage, 0) * ctx.content().minStageTimeMs) {
    return "the run ended sooner than its stages can be played";
  }
  return {};
}

// Queues the chapter's rewards for stages in (fromStage, toStage] as pending {chapter, id}.
void AddEarnedChapterRewards(Json& profile, const Json& progressRewards, int chapter, std::int64_t fromStage,
                             std::int64_t toStage) {
  const Json chapters = progressRewards.is_object() ? progressRewards.value("chapter", Json::array()) : Json::array();
  if (!chapters.is_array() || chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size()) return;
  const Json entries = chapters[static_cast<std::size_t>(chapter)].value("data", Json::array());
  Json& pending = profile["chapterRewards"];
  // A profile without the field gets null from the lookup above, which becomes an array here
  // before anything is pushed.
  if (!pending.is_array()) pending = Json::array();
  for (std::size_t id = 0; id < entries.size(); ++id) {
    const std::int64_t stage = ProfileBlocks::Int(entries[id], "stage");
    // The lower end is left out because that stage was reached before: going from 10 to 20,
    // entries at 15 and 20 are queued and one at 10 is not. The id stored is the entry's position,
    // which the chapter reward's collection looks up.
    if (stage > fromStage && stage <= toStage) pending.push_back({{"chapter", chapter}, {"id", id}});
  }
}

// The whole reply shape, from the profile as it stands.
Json GameOverReply(const Json& profile) {
  // The new items, stage-up and level-up parts are placeholders that CreditRun overwrites; a
  // refused run sends them as they are.
  return {{"virtualCurrency", ProfileBlocks::Currencies(profile)},
          {"blueprints", ProfileBlocks::Blueprints(profile)},
          {"newItems", Json::array()},
          {"newStats",
           {{"stage", ProfileBlocks::Int(profile, "stage")},
            {"chapter", ProfileBlocks::Int(profile, "chapter")},
            {"xp", ProfileBlocks::Int(profile, "xp")}}},
          {"levelUpData", {{"levelUp", false}, {"reward", 0}, {"level", 0}}},
          {"stageUp", false},
          {"chapterRewards", profile.value("chapterRewards", Json::array())}};
}

Json CreditRun(ScriptContext& ctx, const RunReport& run) {
  Json& profile = ctx.EditProfile();
  // Taken before the run's xp is added, since the level-up below is the difference between the two
  // readings.
  const int levelBefore = ctx.content().LevelOf(ProfileBlocks::Int(profile, "xp"));
  ProfileBlocks::Add(profile, "SC", run.sc);
  ProfileBlocks::Add(profile, "HC", run.hc);
  ProfileBlocks::Add(profile, "xp", run.xp);
  Json& blueprints = profile["blueprints"];
  if (!blueprints.is_object()) blueprints = Json::object();
  ProfileBlocks::Add(blueprints, "weapon", run.weapon);
  ProfileBlocks::Add(blueprints, "armor", run.armor);
  ProfileBlocks::Add(blueprints, "tech", run.tech);
  ProfileBlocks::Add(blueprints, "drone", run.drone);

  const std::int64_t stageBefore = ProfileBlocks::Int(profile, "stage");
  // Only a run in the player's current chapter can raise the stage, and only past the best one so
  // far. A replay of an earlier chapter still earns its currencies, xp, blueprints and items.
  const bool stageUp = run.chapter == ProfileBlocks::Int(profile, "chapter") && run.stage > stageBefore;
  if (stageUp) {
    profile["stage"] = run.stage;
    AddEarnedChapterRewards(profile, ctx.content().Table("progressRewards"), run.chapter, stageBefore, run.stage);
  }

  const int levelAfter = ctx.content().LevelOf(ProfileBlocks::Int(profile, "xp"));
  // Pays the entry of the level reached and none for levels passed on the way: going from 3 to 5
  // pays entry 5. Without a level-up the amount is 0 and the Add below changes nothing.
  const std::int64_t levelReward = levelAfter > levelBefore ? LevelReward(ctx.content().Table("progressRewards"), levelAfter) : 0;
  ProfileBlocks::Add(profile, "HC", levelReward);

  Json newItems = Json::array();
  if (!profile["items"].is_array()) profile["items"] = Json::array();
  for (const auto& id : run.items) {
    // The same object goes into the profile and the reply, so the client learns the instance id
    // under which the item is stored.
    const Json item = {{"type", *EquipmentClass(ctx.content().catalog, id)},
                       {"rarity", 0},
                       {"level", 0},
                       {"id", id},
                       {"instanceId", SecureRandom::Hex(8)}};
    profile["items"].push_back(item);
    newItems.push_back(item);
  }
  profile["security"]["key"] = "";  // the run is closed: its hash cannot be used again

  // Built after the changes above, so its totals include the run, the level reward and the newly
  // queued chapter rewards.
  Json reply = GameOverReply(profile);
  reply["newItems"] = std::move(newItems);
  reply["stageUp"] = stageUp;
  reply["levelUpData"] = {{"levelUp", levelAfter > levelBefore}, {"reward", levelReward}, {"level", levelAfter}};
  return reply;
}

}  // namespace

void RunScripts::Register(ScriptRegistry& scripts) {
  scripts.Register("getEnergy", &RunScripts::GetEnergy);
  scripts.Register("enterGame", &RunScripts::EnterGame);
  scripts.Register("gameOver", &RunScripts::GameOver);
}

ScriptReply RunScripts::GetEnergy(ScriptContext& ctx) {
  const Json energy = CurrentEnergy(ctx);
  return ScriptReply::Done({{"energyData", ctx.content().energy.Reply(energy)}, {"time", ctx.nowMs()}});
}

ScriptReply RunScripts::EnterGame(ScriptContext& ctx) {
  const EnergyRules& rules = ctx.content().energy;
  const Json energy = CurrentEnergy(ctx);
  if (ProfileBlocks::Int(energy, "energy") < kRunEnergyCost) {
    // The security block is returned as stored, so failing to enter does not disturb a run that is
    // still open.
    return ScriptReply::Done({{"success", false},
                              {"energyData", rules.Reply(energy)},
                              {"security", ctx.Profile().value("security", Json::object())}});
  }
  Json& profile = ctx.EditProfile();
  // Spends from the recharged record, so energy gained since the last save counts towards the
  // cost.
  profile["energyData"] = rules.Spent(energy, kRunEnergyCost, ctx.nowMs());
  // Replaces the whole block. A run left unfinished can no longer be credited, because its hash
  // was made with the old key.
  profile["security"] = NewSecurityBlock(ctx.nowMs());
  return ScriptReply::Done({{"success", true}, {"energyData", rules.Reply(profile["energyData"])}, {"security", profile["security"]}});
}

ScriptReply RunScripts::GameOver(ScriptContext& ctx) {
  const RunReport run = ReadReport(ctx.args());
  // The whole report is checked before anything is credited, so a refused run leaves the profile
  // unchanged and its key still open.
  const std::string refusal = VerifyRun(ctx, run);
  if (!refusal.empty()) {
    Json reply = GameOverReply(ctx.Profile());
    reply["error"] = refusal;
    return ScriptReply::Refused(std::move(reply));
  }
  return ScriptReply::Done(CreditRun(ctx, run));
}

}  // namespace backend::server
