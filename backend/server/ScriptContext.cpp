#include "backend/server/ScriptContext.h"

#include "backend/server/ProfileStore.h"

namespace backend::server {

ScriptContext::ScriptContext(Transaction& tx, const ServerContent& content, ProfileStore& profiles, std::string playerId,
                             std::string ticket, const nlohmann::ordered_json& arguments, std::int64_t nowMs)
    : tx_(tx),
      content_(content),
      profiles_(profiles),
      playerId_(std::move(playerId)),
      ticket_(std::move(ticket)),
      args_(arguments, ErrorCode::ScriptRequestError),
      nowMs_(nowMs) {}

const nlohmann::json& ScriptContext::Profile() {
  if (!profile_) {
    loaded_ = profiles_.LoadOrCreate(tx_, playerId_, content_, nowMs_);
    profile_ = *loaded_;
  }
  return *profile_;
}

nlohmann::json& ScriptContext::EditProfile() {
  Profile();
  edited_ = true;
  return *profile_;
}

void ScriptContext::SaveEdits() {
  if (!edited_) return;
  profiles_.Save(tx_, playerId_, std::move(*profile_), loaded_.get());
  profile_.reset();
  edited_ = false;
}

}  // namespace backend::server
