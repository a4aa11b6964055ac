/*
 * Opens a crate for a player: checks the type, collects the possible items, draws a rarity, takes
 * the price, then adds a new item to the profile and replies. Pay is the last step that can
 * refuse, so a crate with nothing to give costs nothing. It charges one of three things: the
 * crate's video wait, a key, or HC. The price in HC depends on the count kept in crate_rows, which
 * only HC payments read and advance.
 */
#include "backend/server/CrateScripts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "backend/server/ProfileBlocks.h"
#include "backend/server/SecureRandom.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

// The profile field names in which the two crates differ, so that Pay is written once for both.
struct CrateKind {
  const char* key;        // currency of its keys
  const char* resetTime;  // rewardedVideoData field of its video wait
};

// Entries that are not integers are skipped and the later ones move up: [5, "x", 7] gives {5, 7}.
// A missing list gives an empty one, which the callers treat as no chances or no price.
std::vector<std::int64_t> IntList(const Json& table, const char* key) {
  std::vector<std::int64_t> values;
  const Json list = table.is_object() ? table.value(key, Json::array()) : Json::array();
  for (const auto& value : list) {
    if (value.is_number_integer()) values.push_back(value.get<std::int64_t>());
  }
  return values;
}

// A rarity by chances in thousandths; none when they sum to nothing.
std::optional<int> DrawRarity(const std::vector<std::int64_t>& chances) {
  std::int64_t total = 0;
  // A negative chance counts as zero, here and in the loop below; the two must agree, or the roll
  // would not match the total.
  for (auto chance : chances) total += std::max<std::int64_t>(chance, 0);
  if (total <= 0) return std::nullopt;
  // The roll ends up below the total, and the rarity whose share takes it under zero wins. With
  // chances {700, 250, 50} and a roll of 720, the first leaves 20 and the second goes below zero,
  // so the rarity is 1.
  std::int64_t roll = SecureRandom::NonNegative(48) % total;
  for (std::size_t rarity = 0; rarity < chances.size(); ++rarity) {
    roll -= std::max<std::int64_t>(chances[rarity], 0);
    if (roll < 0) return static_cast<int>(rarity);
  }
  return std::nullopt;
}

// The crate's item pool: equipment of the live catalog, drones left out.
std::vector<const Json*> ItemPool(const ScriptContext& ctx) {
  // These point into the loaded catalog and own nothing, so they must not outlive it.
  std::vector<const Json*> pool;
  const Json* catalog = ctx.content().catalog.Find("All" + ctx.content().versionSuffix);
  if (!catalog) return pool;
  for (const auto& item : (*catalog)["Catalog"]) {
    const std::string& itemClass = item["ItemClass"].get_ref<const std::string&>();
    const std::string& id = item["ItemId"].get_ref<const std::string&>();
    const bool equipment = itemClass == "weapon" || itemClass == "armor" || itemClass == "tech" || itemClass == "drone";
    // The id decides here, not the class: a "drone" item whose id lacks that word stays in the
    // pool.
    if (equipment && id.find("drone") == std::string::npos) pool.push_back(&item);
  }
  return pool;
}

Json Reply(const Json& profile, bool success) {
  return {{"success", success},
          {"virtualCurrency", ProfileBlocks::Currencies(profile)},
          {"blueprints", ProfileBlocks::Blueprints(profile)},
          {"rewardedVideoData", ProfileBlocks::RewardedVideo(profile)}};
}

// A refusal carries the same balances as a success, plus the reason.
ScriptReply Refuse(const Json& profile, const char* why) {
  Json reply = Reply(profile, false);
  reply["error"] = why;
  return ScriptReply::Refused(std::move(reply));
}

// The HC openings of a crate in the current row.
std::int64_t PaidInRow(ScriptContext& ctx, const std::string& crate) {
  auto row = ctx.tx().Query("SELECT paid, last_ms FROM crate_rows WHERE player_id = ?1 AND crate = ?2");
  row.Bind(1, ctx.playerId()).Bind(2, crate);
  // The columns are read only once Step has found a row. An opening 59,999 ms after the last
  // continues the row; at 60,000 ms the count is 0 again.
  return row.Step() && ctx.nowMs() - row.Int(1) < CrateScripts::kRowGapMs ? row.Int(0) : 0;
}

// Keeps one record per player and crate. Writing the current time too means that each HC opening
// restarts the gap allowed before the next.
void RecordPaid(ScriptContext& ctx, const std::string& crate, std::int64_t paid) {
  ctx.tx()
      .Query("INSERT INTO crate_rows (player_id, crate, paid, last_ms) VALUES (?1, ?2, ?3, ?4) "
             "ON CONFLICT (player_id, crate) DO UPDATE SET paid = excluded.paid, last_ms = excluded.last_ms")
      .Bind(1, ctx.playerId())
      .Bind(2, crate)
      .Bind(3, paid)
      .Bind(4, ctx.nowMs())
      .Run();
}

// Takes the opening's price from the profile; false when it cannot be paid.
bool Pay(ScriptContext& ctx, const std::string& type, const CrateKind& kind, const Json& crate, bool byVideo) {
  const Json& stored = ctx.Profile();
  if (byVideo) {
    const Json video = ProfileBlocks::RewardedVideo(stored);
    // The wait must lie strictly in the past. Opened at 1,000,000 with a wait of 600,000, the
    // crate is refused at 1,600,000 and opens one millisecond later.
    if (video[kind.resetTime].get<std::int64_t>() >= ctx.nowMs()) return false;
    const std::int64_t wait = ProfileBlocks::Int(ctx.content().Table("rewardedVideo"), "waitAmount");
    Json& block = ctx.EditProfile()["rewardedVideoData"];
    // The whole block is written back before this crate's time changes, so the other crate keeps
    // its own wait.
    block = video;
    block[kind.resetTime] = ctx.nowMs() + wait;
    block["lastVideoTime"] = ctx.nowMs();
    return true;
  }
  // A key goes before HC, and neither counts towards the row nor prolongs it.
  if (ProfileBlocks::Int(stored, kind.key) > 0) {
    ProfileBlocks::Add(ctx.EditProfile(), kind.key, -1);
    return true;
  }
  const auto prices = IntList(crate, "price");
  if (prices.empty()) return false;
  const std::int64_t paid = PaidInRow(ctx, type);
  // Past the end of the list the last price repeats: with {10, 20, 30}, the first opening costs 10
  // and the sixth (paid = 5, index 2) costs 30.
  const auto index = static_cast<std::size_t>(std::min<std::int64_t>(paid, static_cast<std::int64_t>(prices.size()) - 1));
  if (ProfileBlocks::Int(stored, "HC") < prices[index]) return false;
  ProfileBlocks::Add(ctx.EditProfile(), "HC", -prices[index]);
  RecordPaid(ctx, type, paid + 1);
  return true;
}

}  // namespace

void CrateScripts::Register(ScriptRegistry& scripts) { scripts.Register("openCrate", &CrateScripts::OpenCrate); }

ScriptReply CrateScripts::OpenCrate(ScriptContext& ctx) {
  const std::string type = ctx.args().Text("crateType", 32);
  ctx.args().Int("openCount");
  const bool byVideo = ctx.args().Bool("isRewardedVideo");
  const Json& stored = ctx.Profile();
  if (type != "silver" && type != "golden") return Refuse(stored, "unknown crate");
  // Only two types get past the check above, so whatever is not silver is golden.
  const CrateKind kind = type == "silver" ? CrateKind{"SK", "silverCrateResetTime"} : CrateKind{"GK", "goldenCrateResetTime"};
  const Json& tables = ctx.content().Table("crateData");
  const Json crate = tables.is_object() ? tables.value(type, Json::object()) : Json::object();
  const auto pool = ItemPool(ctx);
  const auto rarity = DrawRarity(IntList(crate, "rarityChance"));
  if (pool.empty() || !rarity) return Refuse(stored, "the crate has nothing to give");
  if (!Pay(ctx, type, kind, crate, byVideo)) return Refuse(stored, "the opening cannot be paid");

  // The item is picked from the whole pool; the rarity drawn earlier has no part in the choice.
  const Json& drawn = *pool[static_cast<std::size_t>(SecureRandom::NonNegative(48) % static_cast<std::int64_t>(pool.size()))];
  const Json item = {{"type", drawn["ItemClass"]},
                     {"rarity", *rarity},
                     {"level", 0},
                     {"id", drawn["ItemId"]},
                     {"instanceId", SecureRandom::Hex(8)}};
  Json& profile = ctx.EditProfile();
  ProfileBlocks::Items(profile).push_back(item);
  // Built after the payment, so the balances in it already show the price taken.
  Json reply = Reply(profile, true);
  reply["rarity"] = item["rarity"];
  reply["itemId"] = item["id"];
  reply["instanceId"] = item["instanceId"];
  reply["level"] = 0;
  reply["itemClass"] = item["type"];
  return ScriptReply::Done(std::move(reply));
}

}  // namespace backend::server
