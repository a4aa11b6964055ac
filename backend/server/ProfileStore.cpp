#include "backend/server/ProfileStore.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

constexpr const char* kItems = "items";

std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The profile without its items.
std::string DumpRest(const Json& profile) {
  Json rest = Json::object();
  for (const auto& [key, value] : profile.items()) {
    if (key != kItems) rest[key] = value;
  }
  return Dump(rest);
}

Json ParseObject(const std::string& text) {
  Json value = Json::parse(text, nullptr, false);
  if (!value.is_object()) throw SqlError("the stored profile of a player is not a JSON object");
  return value;
}

const Json* ItemsOf(const Json& profile) {
  const auto it = profile.find(kItems);
  return it == profile.end() ? nullptr : &*it;
}

}  // namespace

ProfileStore::Profile ProfileStore::Load(Transaction& tx, std::string_view playerId) {
  auto revision = tx.Query("SELECT revision FROM profiles WHERE player_id = ?1");
  revision.Bind(1, playerId);
  if (!revision.Step()) return nullptr;
  const std::int64_t stored = revision.Int(0);
  if (auto known = Find(playerId, stored)) return known;

  auto query = tx.Query("SELECT data, items FROM profiles WHERE player_id = ?1");
  query.Bind(1, playerId).Step();
  Json profile = ParseObject(query.Text(0));
  if (!query.IsNull(1)) {  // null: a profile without items
    Json items = Json::parse(query.Text(1), nullptr, false);
    if (items.is_discarded()) throw SqlError("the stored items of a player are not JSON");
    profile[kItems] = std::move(items);
  }
  auto loaded = std::make_shared<const Json>(std::move(profile));
  Keep(playerId, stored, loaded);
  return loaded;
}

void ProfileStore::Save(Transaction& tx, std::string_view playerId, Json profile, const Json* before) {
  const Json* items = ItemsOf(profile);
  const Json* itemsBefore = before ? ItemsOf(*before) : nullptr;
  const bool itemsSame = before && (items == nullptr ? itemsBefore == nullptr : itemsBefore && *items == *itemsBefore);
  auto upsert = tx.Query(
      "INSERT INTO profiles (player_id, data, items, revision) VALUES (?1, ?2, ?3, 1) "
      "ON CONFLICT (player_id) DO UPDATE SET data = excluded.data, "
      "items = CASE WHEN ?4 THEN items ELSE excluded.items END, revision = revision + 1 "
      "RETURNING revision");
  upsert.Bind(1, playerId).Bind(2, DumpRest(profile)).Bind(4, itemsSame ? 1 : 0);
  if (items) {
    upsert.Bind(3, Dump(*items));
  } else {
    upsert.BindNull(3);
  }
  if (!upsert.Step()) throw SqlError("a profile save gave no revision");
  const std::int64_t revision = upsert.Int(0);
  upsert.Run();
  Keep(playerId, revision, std::make_shared<const Json>(std::move(profile)));
}

ProfileStore::Profile ProfileStore::LoadOrCreate(Transaction& tx, std::string_view playerId, const ServerContent& content,
                                                 std::int64_t nowMs) {
  if (auto profile = Load(tx, playerId)) return profile;
  Save(tx, playerId, content.newPlayer.Make(nowMs, content.energy));
  return Load(tx, playerId);
}

void ProfileStore::Forget() {
  std::lock_guard lock(mutex_);
  kept_.clear();
}

ProfileStore::Profile ProfileStore::Find(std::string_view playerId, std::int64_t revision) {
  std::lock_guard lock(mutex_);
  const auto it = kept_.find(std::string(playerId));
  return it != kept_.end() && it->second.revision == revision ? it->second.profile : nullptr;
}

void ProfileStore::Keep(std::string_view playerId, std::int64_t revision, Profile profile) {
  std::lock_guard lock(mutex_);
  if (kept_.size() >= kMaxKept && !kept_.count(std::string(playerId))) kept_.clear();
  kept_[std::string(playerId)] = {revision, std::move(profile)};
}

}  // namespace backend::server
