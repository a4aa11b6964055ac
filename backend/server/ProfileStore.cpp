/*
 * Loads and saves profiles as two JSON texts, with parsed copies shared in memory. Load asks the
 * database for the revision first and parses only when no kept copy has that number. A change goes
 * through Load, Take and Save: Take hands out a mutable profile with its items text, and Save
 * compares that text with the new one to decide whether the items column is rewritten. The mutex
 * guards the map of kept copies and is not held while SQL runs.
 */
#include "backend/server/ProfileStore.h"

namespace backend::server {

namespace {

using Json = nlohmann::json;

constexpr const char* kItems = "items";

// Invalid UTF-8 is replaced instead of raising an exception, so a bad string in a profile does not
// fail its save.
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
  // Text that fails to parse is no object either, so broken JSON and a wrong type both end here.
  if (!value.is_object()) throw SqlError("the stored profile of a player is not a JSON object");
  return value;
}

// The items' stored text; "" for a profile without items.
std::string ItemsText(const Json& profile) {
  const auto it = profile.find(kItems);
  return it == profile.end() ? std::string() : Dump(*it);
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
  std::string itemsText = query.IsNull(1) ? std::string() : query.Text(1);  // null: a profile without items
  if (!itemsText.empty()) {
    Json items = Json::parse(itemsText, nullptr, false);
    if (items.is_discarded()) throw SqlError("the stored items of a player are not JSON");
    profile[kItems] = std::move(items);
  }
  auto loaded = std::make_shared<const Json>(std::move(profile));
  Keep(playerId, stored, loaded, std::move(itemsText));
  return loaded;
}

ProfileStore::Edit ProfileStore::Take(std::string_view playerId, const Profile& loaded) {
  Edit edit;
  std::unique_lock lock(mutex_);
  // Dropping the kept entry releases the store's own reference, which the owner count below
  // depends on. If the entry holds another profile, storedItems stays unset and Save writes the
  // items.
  const auto it = kept_.find(std::string(playerId));
  if (it != kept_.end() && it->second.profile == loaded) {
    edit.storedItems = std::move(it->second.items);
    kept_.erase(it);
  }
  lock.unlock();
  if (loaded.use_count() == 1) {
    edit.profile = std::move(const_cast<Json&>(*loaded));  // nobody else can reach it any more
  } else {
    edit.profile = *loaded;
  }
  return edit;
}

void ProfileStore::Save(Transaction& tx, std::string_view playerId, Json profile,
                        const std::optional<std::string>& storedItems) {
  std::string items = ItemsText(profile);
  // An unset storedItems equals no string, not even "", so unknown items are written. The text is
  // bound in either case, because a new row takes it from VALUES.
  const bool itemsSame = storedItems == items;
  auto upsert = tx.Query(
      "INSERT INTO profiles (player_id, data, items, revision) VALUES (?1, ?2, ?3, 1) "
      "ON CONFLICT (player_id) DO UPDATE SET data = excluded.data, "
      "items = CASE WHEN ?4 THEN items ELSE excluded.items END, revision = revision + 1 "
      "RETURNING revision");
  upsert.Bind(1, playerId).Bind(2, DumpRest(profile)).Bind(4, itemsSame ? 1 : 0);
  if (items.empty()) {
    upsert.BindNull(3);
  } else {
    upsert.Bind(3, items);
  }
  if (!upsert.Step()) throw SqlError("a profile save gave no revision");
  const std::int64_t revision = upsert.Int(0);
  upsert.Run();
  // Kept before the transaction commits. After a rollback the database shows the older revision,
  // so Find passes over this entry, and the next save to reach the same number replaces it.
  Keep(playerId, revision, std::make_shared<const Json>(std::move(profile)), std::move(items));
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

void ProfileStore::Keep(std::string_view playerId, std::int64_t revision, Profile profile, std::string items) {
  std::lock_guard lock(mutex_);
  // A new player arriving at a full map empties it: with 4096 kept, the 4097th ends up alone. The
  // others cost a fresh parse at their next load.
  if (kept_.size() >= kMaxKept && !kept_.count(std::string(playerId))) kept_.clear();
  kept_[std::string(playerId)] = {revision, std::move(profile), std::move(items)};
}

}  // namespace backend::server
