#include "backend/server/ProfileStore.h"

namespace backend::server {

std::optional<nlohmann::json> ProfileStore::Load(Transaction& tx, std::string_view playerId) {
  auto query = tx.Query("SELECT data FROM profiles WHERE player_id = ?1");
  query.Bind(1, playerId);
  if (!query.Step()) return std::nullopt;
  nlohmann::json profile = nlohmann::json::parse(query.Text(0), nullptr, false);
  if (!profile.is_object()) throw SqlError("the stored profile of a player is not a JSON object");
  return profile;
}

void ProfileStore::Save(Transaction& tx, std::string_view playerId, const nlohmann::json& profile) {
  auto upsert = tx.Query(
      "INSERT INTO profiles (player_id, data, revision) VALUES (?1, ?2, 1) "
      "ON CONFLICT (player_id) DO UPDATE SET data = excluded.data, revision = revision + 1");
  upsert.Bind(1, playerId).Bind(2, profile.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)).Run();
}

nlohmann::json ProfileStore::LoadOrCreate(Transaction& tx, std::string_view playerId, const ServerContent& content,
                                          std::int64_t nowMs) {
  if (auto profile = Load(tx, playerId)) return std::move(*profile);
  nlohmann::json profile = content.newPlayer.Make(nowMs, content.energy);
  Save(tx, playerId, profile);
  return profile;
}

std::int64_t ProfileStore::Revision(Transaction& tx, std::string_view playerId) {
  auto query = tx.Query("SELECT revision FROM profiles WHERE player_id = ?1");
  query.Bind(1, playerId);
  return query.Step() ? query.Int(0) : 0;
}

}  // namespace backend::server
