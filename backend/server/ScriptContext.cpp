/*
 * Gives a script handler its player's profile, loaded on first use and kept for the call. The
 * first edit moves the work from loaded_ to edit_, and SaveEdits writes the result back and clears
 * both.
 */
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
  if (edit_) return edit_->profile;
  if (!loaded_) loaded_ = profiles_.LoadOrCreate(tx_, playerId_, content_, nowMs_);
  return *loaded_;
}

nlohmann::json& ScriptContext::EditProfile() {
  if (!edit_) {
    // Fills loaded_ if nothing has read the profile yet, because Take works from it.
    Profile();
    edit_ = profiles_.Take(playerId_, loaded_);
  }
  return edit_->profile;
}

void ScriptContext::SaveEdits() {
  if (!edit_) return;
  // The profile is moved from here, so edit_ must not serve later reads.
  profiles_.Save(tx_, playerId_, std::move(edit_->profile), edit_->storedItems);
  edit_.reset();
  loaded_.reset();  // a later read loads the saved one
}

}  // namespace backend::server
