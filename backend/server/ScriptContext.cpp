#include "backend/server/ScriptContext.h"

#include "backend/server/ProfileStore.h"

namespace backend::server {

ScriptContext::ScriptContext(Transaction& tx, const ServerContent& content, std::string playerId, std::string ticket,
                             const nlohmann::ordered_json& arguments, std::int64_t nowMs)
    : tx_(tx),
      content_(content),
      playerId_(std::move(playerId)),
      ticket_(std::move(ticket)),
      args_(arguments, ErrorCode::ScriptRequestError),
      nowMs_(nowMs) {}

const nlohmann::json& ScriptContext::Profile() {
  if (!profile_) profile_ = ProfileStore::LoadOrCreate(tx_, playerId_, content_, nowMs_);
  return *profile_;
}

nlohmann::json& ScriptContext::EditProfile() {
  Profile();
  edited_ = true;
  return *profile_;
}

void ScriptContext::SaveEdits() {
  if (edited_) ProfileStore::Save(tx_, playerId_, *profile_);
  edited_ = false;
}

}  // namespace backend::server
