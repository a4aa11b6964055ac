/*
 * Upgrades, equips and fuses a player's items for the script calls. The three handlers follow one
 * order: read the arguments, check them against the stored profile, and call EditProfile only once
 * no refusal is possible, so a refused call changes nothing. The helpers look up items, costs and
 * level limits and build the shared reply fields. FindItem returns a pointer into the profile it
 * was given, so a result from a copy can't be used to edit the real profile.
 */
#include "backend/server/ItemScripts.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "backend/server/ProfileBlocks.h"
#include "backend/server/SecureRandom.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

// The owned item of an instance id; null when there is none.
Json* FindItem(Json& profile, const std::string& instanceId) {
  // Items may add a missing array to the profile, which is why this takes a mutable one and the
  // handlers search a copy. Entries that are no objects are skipped, since value() would throw on
  // them.
  for (auto& item : ProfileBlocks::Items(profile)) {
    if (item.is_object() && item.value("instanceId", std::string()) == instanceId) return &item;
  }
  return nullptr;
}

// The blueprint kind of an item class ("weapon" -> "weapon"); empty for anything else.
std::string BlueprintKind(const std::string& itemClass) {
  // UpgradeItem relies on this list matching the keys of ProfileBlocks::Blueprints, which it
  // indexes with the result.
  return itemClass == "weapon" || itemClass == "armor" || itemClass == "tech" || itemClass == "drone" ? itemClass : "";
}

// The catalog's max_level for a rarity (its last entry past the list); 0 when unknown.
std::int64_t MaxLevel(const ScriptContext& ctx, const Json& item) {
  const Json* entry = ctx.content().catalog.FindItem(item.value("id", std::string()), item.value("type", std::string()));
  if (!entry || !entry->contains("CustomData") || !(*entry)["CustomData"].is_string()) return 0;
  // CustomData is JSON held inside a string. Parsing without exceptions gives a discarded value
  // for bad text, which is no object and so ends as 0 below.
  const Json custom = Json::parse((*entry)["CustomData"].get<std::string>(), nullptr, false);
  const Json levels = custom.is_object() ? custom.value("max_level", Json::array()) : Json::array();
  if (!levels.is_array() || levels.empty()) return 0;
  // With levels [10, 20, 30], rarity 1 gives 20, rarity 5 gives 30 and a negative rarity gives 10.
  // The list is known to be non-empty here, so the upper bound is at least 0.
  const auto rarity = static_cast<std::size_t>(std::clamp<std::int64_t>(ProfileBlocks::Int(item, "rarity"), 0,
                                                                        static_cast<std::int64_t>(levels.size()) - 1));
  return levels[rarity].is_number_integer() ? levels[rarity].get<std::int64_t>() : 0;
}

// The cost of leaving `level`, so the current level is the index. -1 stands for no usable cost
// (outside the list, or no integer) and keeps that apart from a cost of 0.
std::int64_t CostAt(const Json& table, const char* key, std::int64_t level) {
  const Json list = table.is_object() ? table.value(key, Json::array()) : Json::array();
  if (!list.is_array() || level < 0 || static_cast<std::size_t>(level) >= list.size()) return -1;
  const Json& cost = list[static_cast<std::size_t>(level)];
  return cost.is_number_integer() ? cost.get<std::int64_t>() : -1;
}

// Built from the profile as it is at the call, so handlers must finish their edits first. Only
// FuseItems fills revokedId.
Json Reply(const Json& profile, bool success) {
  return {{"success", success},
          {"virtualCurrency", ProfileBlocks::Currencies(profile)},
          {"blueprints", ProfileBlocks::Blueprints(profile)},
          {"revokedId", Json::array()}};
}

// Adds the item under the reply's names: the stored "id" becomes itemId and "type" becomes
// itemClass.
Json WithItem(Json reply, const Json& item) {
  reply["rarity"] = ProfileBlocks::Int(item, "rarity");
  reply["itemId"] = item.value("id", std::string());
  reply["instanceId"] = item.value("instanceId", std::string());
  reply["level"] = ProfileBlocks::Int(item, "level");
  reply["itemClass"] = item.value("type", std::string());
  return reply;
}

// The refusal still carries the current currencies and blueprints beside the error.
ScriptReply Refuse(const Json& profile, const char* why) {
  Json reply = Reply(profile, false);
  reply["error"] = why;
  return ScriptReply::Refused(std::move(reply));
}

}  // namespace

void ItemScripts::Register(ScriptRegistry& scripts) {
  scripts.Register("upgradeItem", &ItemScripts::UpgradeItem);
  scripts.Register("equipItems", &ItemScripts::EquipItems);
  scripts.Register("fuseItems", &ItemScripts::FuseItems);
}

ScriptReply ItemScripts::UpgradeItem(ScriptContext& ctx) {
  const std::string instanceId = ctx.args().Id("instanceId");
  Json stored = ctx.Profile();
  const Json* item = FindItem(stored, instanceId);
  if (!item) return Refuse(stored, "no such item");
  const std::string kind = BlueprintKind(item->value("type", std::string()));
  const std::int64_t level = ProfileBlocks::Int(*item, "level");
  const Json& table = ctx.content().Table("upgradeData");
  const std::int64_t sc = CostAt(table, "scCost", level);
  const std::int64_t blueprints = CostAt(table, "bpCost", level);
  // With a max_level of 10, an item at level 8 goes to 9, and one at 9 is refused. An unknown
  // maximum of 0 refuses too, as does a level with no cost entry.
  if (kind.empty() || level + 1 >= MaxLevel(ctx, *item) || sc < 0 || blueprints < 0) return Refuse(stored, "the item is at its last level");
  // `kind` is known to be one of the four blueprint keys by now; an empty one would find null here
  // and get would throw.
  if (ProfileBlocks::Int(stored, "SC") < sc || ProfileBlocks::Blueprints(stored)[kind].get<std::int64_t>() < blueprints) {
    return Refuse(stored, "not enough SC or blueprints");
  }
  Json& profile = ctx.EditProfile();
  ProfileBlocks::Add(profile, "SC", -sc);
  // Writes the block back with all four kinds as integers, so the subtraction below has an object
  // to work on even if the profile had none.
  profile["blueprints"] = ProfileBlocks::Blueprints(profile);
  ProfileBlocks::Add(profile["blueprints"], kind, -blueprints);
  // Looked up again because `item` points into the copy, not into the profile being edited.
  Json& owned = *FindItem(profile, instanceId);
  owned["level"] = level + 1;
  return ScriptReply::Done(WithItem(Reply(profile, true), owned));
}

ScriptReply ItemScripts::EquipItems(ScriptContext& ctx) {
  const Json& stored = ctx.Profile();
  const Json current = stored.value("equippedItems", Json::array());
  // Refusals return the list still in force, taken before any change.
  const auto refuse = [&](const char* why) { return ScriptReply::Refused({{"equippedItems", current}, {"error", why}}); };
  const auto sent = ctx.args().TextOrNullList("equippedItems");
  if (sent.size() != kSlots) return refuse("the equipped list needs one entry per slot");
  Json copy = stored;
  Json equipped = Json::array();
  std::set<std::string> seen;
  for (const auto& id : sent) {
    // An empty entry is an empty slot. It skips the ownership and duplicate checks, so several
    // slots may be empty at once.
    if (id.empty()) {
      equipped.push_back("");
      continue;
    }
    if (!FindItem(copy, id)) return refuse("an equipped item is not owned");
    if (!seen.insert(id).second) return refuse("an item is equipped twice");
    equipped.push_back(id);
  }
  // Stored as a whole after the loop, so one bad entry leaves the old list in place.
  ctx.EditProfile()["equippedItems"] = equipped;
  return ScriptReply::Done({{"equippedItems", equipped}});
}

ScriptReply ItemScripts::FuseItems(ScriptContext& ctx) {
  const std::vector<std::string> ids = ctx.args().TextList("instanceIds", 3);
  Json stored = ctx.Profile();
  // The set drops repeats: "a", "a", "b" leaves two ids and is refused, so one item can't count
  // twice.
  if (ids.size() != 3 || std::set<std::string>(ids.begin(), ids.end()).size() != 3) return Refuse(stored, "three different items");
  std::vector<Json> items;
  for (const auto& id : ids) {
    const Json* item = FindItem(stored, id);
    if (!item) return Refuse(stored, "no such item");
    // Copied, so the items outlast the changes to the profile below.
    items.push_back(*item);
  }
  const auto sameKind = [&](const Json& item) {
    return item.value("id", std::string()) == items[0].value("id", std::string()) &&
           item.value("type", std::string()) == items[0].value("type", std::string()) &&
           ProfileBlocks::Int(item, "rarity") == ProfileBlocks::Int(items[0], "rarity");
  };
  const std::int64_t rarity = ProfileBlocks::Int(items[0], "rarity");
  // With kTopRarity at 5, items of rarity 4 fuse into rarity 5, and those of rarity 5 are refused.
  if (!std::all_of(items.begin(), items.end(), sameKind) || rarity < 0 || rarity >= kTopRarity) {
    return Refuse(stored, "the items cannot be fused");
  }

  // Fields not overwritten below, the level among them, come from the first id sent, so the order
  // of the ids matters.
  Json fused = items[0];
  fused["rarity"] = rarity + 1;
  fused["instanceId"] = SecureRandom::Hex(8);
  Json& profile = ctx.EditProfile();
  Json& owned = ProfileBlocks::Items(profile);
  // Removes the three consumed items by id and keeps entries that are no objects.
  owned.erase(std::remove_if(owned.begin(), owned.end(),
                             [&](const Json& item) {
                               return item.is_object() &&
                                      std::find(ids.begin(), ids.end(), item.value("instanceId", std::string())) != ids.end();
                             }),
              owned.end());
  owned.push_back(fused);
  // A consumed item that was equipped leaves its slot empty, as the game shows it.
  for (auto& slot : profile["equippedItems"]) {
    // The slot is blanked rather than erased, so the list keeps its length and the other items
    // their positions. The fused item is not equipped in its place.
    if (slot.is_string() && std::find(ids.begin(), ids.end(), slot.get<std::string>()) != ids.end()) slot = "";
  }
  Json reply = WithItem(Reply(profile, true), fused);
  // The item fields describe the new item; these ids name the three that are gone.
  reply["revokedId"] = ids;
  return ScriptReply::Done(std::move(reply));
}

}  // namespace backend::server
