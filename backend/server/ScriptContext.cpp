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
  if (profile_) return *profile_;
  if (!loaded_) loaded_ = profiles_.LoadOrCreate(tx_, playerId_, content_, nowMs_);
  return *loaded_;
}

nlohmann::json& ScriptContext::EditProfile() {
  if (!profile_) profile_ = Profile();  // the first edit copies; the stored one stays as loaded
  return *profile_;
}

void ScriptContext::SaveEdits() {
  if (!profile_) return;
  profiles_.Save(tx_, playerId_, std::move(*profile_), loaded_.get());
  profile_.reset();
  saved_ = std::move(loaded_);  // a later read loads the saved one
}

}  // namespace backend::server
