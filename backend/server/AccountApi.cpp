/*
 * Answers the account calls, running the database work of each in one db->Run transaction whose
 * changes are kept by tx.Commit. The login and link variants differ in how they get the identity
 * value, then share Login or Link. A game-services code is checked by ReadAuthCode before the
 * transaction and spent by UseAuthCode inside it. Login issues the session ticket that the link,
 * lookup and info calls hand to Authenticator::Require before their other database work. Info
 * builds the optional sections for both Login and CombinedInfo.
 */
#include "backend/server/AccountApi.h"

#include "backend/Digest.h"
#include "backend/IdentityToken.h"
#include "backend/server/ApiError.h"
#include "backend/server/Authenticator.h"
#include "backend/server/ProfileStore.h"
#include "backend/server/SessionTickets.h"

namespace backend::server {

namespace {

// Seven days, 604,800,000 ms. Login subtracts it from the current time to get the cutoff it passes
// to DropExpired.
constexpr std::int64_t kForgetExpiredAfterMs = 7LL * 24 * 60 * 60 * 1000;

// A missing value becomes JSON null, so the reply keeps the key instead of leaving it out.
nlohmann::ordered_json OptionalText(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

nlohmann::ordered_json OptionalTime(const std::optional<std::int64_t>& time) {
  return time ? nlohmann::ordered_json(*time) : nlohmann::ordered_json();
}

}  // namespace

nlohmann::ordered_json AccountApi::LoginWithAndroidDevice(const FieldReader& body) {
  return Login(IdentityKind::AndroidDevice, body.Id("deviceId"), body);
}

// The identity value is the subject read from the code, not a field the client fills in, so the
// caller cannot simply name a game-services id.
nlohmann::ordered_json AccountApi::LoginWithGameServices(const FieldReader& body) {
  const AuthCode code = ReadAuthCode(body.Text("serverAuthCode"));
  return Login(IdentityKind::GameServices, code.subject, body, &code);
}

nlohmann::ordered_json AccountApi::LoginWithCustomId(const FieldReader& body) {
  return Login(IdentityKind::Custom, body.Id("customId"), body);
}

// Finds or creates the account behind an identity and opens a session for it. The code pointer is
// set for game-services logins alone; because it is spent in this same transaction, a login
// refused further down, for instance with AccountNotFound, does not use it up.
nlohmann::ordered_json AccountApi::Login(IdentityKind kind, const std::string& value, const FieldReader& body,
                                         const AuthCode* code) {
  const bool createAccount = body.Flag("createAccount", false);
  const nlohmann::ordered_json infoRequest = body.Object("info");
  const FieldReader info(infoRequest, ErrorCode::InvalidRequest);
  const std::int64_t now = state_.Now();

  return state_.db->Run([&](Transaction& tx) -> nlohmann::ordered_json {
    if (code) UseAuthCode(tx, *code, now);
    auto playerId = AccountStore::FindByIdentity(tx, kind, value);
    const bool created = !playerId;
    if (created) {
      if (!createAccount) throw ApiError(ErrorCode::AccountNotFound, "no account has this identity");
      playerId = AccountStore::Create(tx, now).playerId;
      AccountStore::Link(tx, kind, value, *playerId, now);
    }
    // This copy is read before SetLastLogin, so the reply's top-level "lastLogin" is the previous
    // login, or null for a new account. Info reads the account again after the update, so
    // "lastLogin" inside its player profile is the time of this login.
    const auto account = AccountStore::Find(tx, *playerId);
    if (!account) throw ApiError(ErrorCode::InternalError, "an identity names a missing account");
    // Tested before Issue, so a banned account gets no new ticket.
    if (account->banned) throw ApiError(ErrorCode::AccountBanned, "the account is banned");

    SessionTickets::DropExpired(tx, now - kForgetExpiredAfterMs);
    std::string ticket = SessionTickets::Issue(tx, *playerId, now, state_.options.ticketLifetimeMs);
    AccountStore::SetLastLogin(tx, *playerId, now);
    state_.profiles.LoadOrCreate(tx, *playerId, *state_.content, now);
    nlohmann::ordered_json reply = {{"playerId", *playerId},
                            {"sessionTicket", std::move(ticket)},
                            {"newlyCreated", created},
                            {"lastLogin", OptionalTime(account->lastLoginMs)},
                            {"info", Info(tx, *playerId, info)}};
    // Commits after Info has run, so a failure while the reply is being built also undoes a new
    // account, its identity link and its ticket.
    tx.Commit();
    return reply;
  });
}

// Checks the code without the database: it must read under the identity key, be meant as a server
// auth code, be unexpired and name a subject. Claims count in seconds and the server clock in
// milliseconds, hence the division here and the multiplication in the result. With expiresAt 1000,
// a clock of 999,999 ms gives 999 and passes, while 1,000,000 ms gives 1000 and is refused.
AccountApi::AuthCode AccountApi::ReadAuthCode(const std::string& serverAuthCode) const {
  const auto claims = IdentityToken::Read(*state_.identityKey, serverAuthCode);
  const std::int64_t nowSeconds = state_.Now() / 1000;
  if (!claims || claims->use != IdentityToken::kServerAuthCode || claims->expiresAt <= nowSeconds ||
      claims->subject.empty()) {
    throw ApiError(ErrorCode::InvalidGameServicesToken, "the game-services server auth code is not valid");
  }
  return {serverAuthCode, claims->subject, claims->expiresAt * 1000};
}

// The insert is itself the test for reuse. A hash already in the table hits the conflict clause,
// no row changes and Run returns 0, so checking and marking are one statement with no gap between
// them.
void AccountApi::UseAuthCode(Transaction& tx, const AuthCode& code, std::int64_t nowMs) {
  tx.Query("DELETE FROM used_auth_codes WHERE expires_ms <= ?1").Bind(1, nowMs).Run();  // refused as expired anyway
  auto use = tx.Query("INSERT INTO used_auth_codes (code_hash, expires_ms) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
  // The table keeps the SHA-256 of the code rather than its text, which gives short keys of one
  // length.
  if (use.BindBlob(1, Digest::Sha256(code.text)).Bind(2, code.expiresMs).Run() == 0) {
    throw ApiError(ErrorCode::InvalidGameServicesToken, "the game-services server auth code was used before");
  }
}

nlohmann::ordered_json AccountApi::LinkAndroidDevice(const std::string& ticket, const FieldReader& body) {
  return Link(ticket, IdentityKind::AndroidDevice, body.Id("deviceId"), body.Flag("forceLink", false));
}

nlohmann::ordered_json AccountApi::LinkGameServices(const std::string& ticket, const FieldReader& body) {
  const AuthCode code = ReadAuthCode(body.Text("serverAuthCode"));
  const bool force = body.Flag("forceLink", false);
  return Link(ticket, IdentityKind::GameServices, code.subject, force, &code);
}

nlohmann::ordered_json AccountApi::LinkCustomId(const std::string& ticket, const FieldReader& body) {
  return Link(ticket, IdentityKind::Custom, body.Id("customId"), body.Flag("forceLink", false));
}

// Attaches an identity to the ticket's account. Without force, both an identity owned by someone
// else and a second identity of a single-use kind are refused; with force, the new link replaces
// what stands in its way.
nlohmann::ordered_json AccountApi::Link(const std::string& ticket, IdentityKind kind, const std::string& value, bool force,
                                        const AuthCode* code) {
  const std::int64_t now = state_.Now();
  return state_.db->Run([&](Transaction& tx) -> nlohmann::ordered_json {
    const std::string playerId = Authenticator::Require(tx, ticket, now);
    if (code) UseAuthCode(tx, *code, now);
    const auto owner = AccountStore::FindByIdentity(tx, kind, value);
    // An empty owner never equals a player id, so a free identity goes on to be linked, while one
    // the caller already holds is answered as a success.
    if (owner == playerId) return nlohmann::ordered_json::object();
    // With force the call goes on, and the upsert in AccountStore::Link hands the existing row to
    // this player, so the former owner loses the identity.
    if (owner && !force) {
      if (kind == IdentityKind::Custom) {
        throw ApiError(ErrorCode::LinkedIdentifierAlreadyClaimed, "this custom id belongs to another account");
      }
      throw ApiError(ErrorCode::LinkedAccountAlreadyClaimed, "this identity belongs to another account");
    }
    // Custom ids are exempt, so an account may gather several of them. For the other kinds the old
    // identity has to go first: an account with device A that links device B with force has A's
    // row deleted before B's is written.
    if (kind != IdentityKind::Custom && AccountStore::IdentityOf(tx, playerId, kind)) {
      if (!force) throw ApiError(ErrorCode::IdentityKindAlreadyLinked, "the account already has an identity of this kind");
      AccountStore::UnlinkKind(tx, playerId, kind);
    }
    AccountStore::Link(tx, kind, value, playerId, now);
    tx.Commit();
    return nlohmann::ordered_json::object();
  });
}

nlohmann::ordered_json AccountApi::UnlinkCustomId(const std::string& ticket, const FieldReader& body) {
  const std::string customId = body.Id("customId");
  return state_.db->Run([&](Transaction& tx) -> nlohmann::ordered_json {
    const std::string playerId = Authenticator::Require(tx, ticket, state_.Now());
    // The delete also matches on the player id, so a custom id of another account and one that
    // does not exist get the same answer.
    if (!AccountStore::Unlink(tx, IdentityKind::Custom, customId, playerId)) {
      throw ApiError(ErrorCode::IdentityNotLinked, "the account does not have this custom id");
    }
    tx.Commit();
    return nlohmann::ordered_json::object();
  });
}

nlohmann::ordered_json AccountApi::LookupGameServices(const std::string& ticket, const FieldReader& body) {
  const auto ids = body.TextList("gameServicesIds");
  return state_.db->Run([&](Transaction& tx) -> nlohmann::ordered_json {
    Authenticator::Require(tx, ticket, state_.Now());
    nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
    for (const auto& id : ids) {
      // An id without an account stays in the list with a null "playerId", so the answer has one
      // entry for each id read from the request.
      pairs.push_back({{"gameServicesId", id},
                       {"playerId", OptionalText(AccountStore::FindByIdentity(tx, IdentityKind::GameServices, id))}});
    }
    return {{"data", std::move(pairs)}};
  });
}

nlohmann::ordered_json AccountApi::CombinedInfo(const std::string& ticket, const FieldReader& body) {
  return state_.db->Run([&](Transaction& tx) -> nlohmann::ordered_json {
    const std::string playerId = Authenticator::Require(tx, ticket, state_.Now());
    const nlohmann::ordered_json infoRequest = body.Object("info");  // only a known caller's
    const FieldReader info(infoRequest, ErrorCode::InvalidRequest);
    nlohmann::ordered_json reply = {{"info", Info(tx, playerId, info)}};
    tx.Commit();  // a profile made on first use stays
    return reply;
  });
}

// Builds just the sections whose flags are set; with none set the result is an empty object. The
// account and profile are loaded either way, so this can write a new profile and the caller has to
// commit to keep it.
nlohmann::ordered_json AccountApi::Info(Transaction& tx, const std::string& playerId, const FieldReader& request) {
  nlohmann::ordered_json info = nlohmann::ordered_json::object();
  const auto account = AccountStore::Find(tx, playerId);
  if (!account) throw ApiError(ErrorCode::NotAuthenticated, "the account is gone");
  const auto stored = state_.profiles.LoadOrCreate(tx, playerId, *state_.content, state_.Now());
  const nlohmann::json& profile = *stored;
  if (request.Flag("titleData", false)) {
    // A request without "titleDataKeys" is passed on as an empty key list, the same as one that
    // sends an empty list.
    const auto keys = request.Has("titleDataKeys") ? request.TextList("titleDataKeys") : std::vector<std::string>{};
    info["titleData"] = state_.content->titleData.Select(keys);
  }
  if (request.Flag("accountInfo", false)) {
    info["accountInfo"] = {
        {"playerId", playerId},
        {"created", account->createdMs},
        {"androidDeviceId", OptionalText(AccountStore::IdentityOf(tx, playerId, IdentityKind::AndroidDevice))},
        {"gameServicesId", OptionalText(AccountStore::IdentityOf(tx, playerId, IdentityKind::GameServices))},
        {"customId", OptionalText(AccountStore::IdentityOf(tx, playerId, IdentityKind::Custom))},
    };
  }
  if (request.Flag("playerProfile", false)) {
    nlohmann::ordered_json view = {{"playerId", playerId},
                           {"displayName", profile.value("name", "")},
                           {"created", account->createdMs},
                           {"lastLogin", OptionalTime(account->lastLoginMs)}};
    // This flag and "locations" count only when "playerProfile" is set too, since their values go
    // into that section.
    if (request.Flag("totalValueToDateInUsd", false)) {
      // SUM over no rows is NULL in SQL; COALESCE makes it 0 for a player without receipts.
      auto total = tx.Query("SELECT COALESCE(SUM(price_rm), 0) FROM receipts WHERE player_id = ?1");
      total.Bind(1, playerId).Step();
      view["totalValueToDateInUsd"] = total.Int(0);
    }
    if (request.Flag("locations", false)) view["locations"] = nlohmann::ordered_json::array();
    info["playerProfile"] = std::move(view);
  }
  if (request.Flag("virtualCurrency", false)) {
    nlohmann::ordered_json currencies = nlohmann::ordered_json::object();
    // A currency the profile lacks is reported as 0, so all four codes appear in the section.
    for (const char* code : {"HC", "SC", "GK", "SK"}) currencies[code] = profile.value(code, 0);
    info["virtualCurrency"] = std::move(currencies);
  }
  return info;
}

}  // namespace backend::server
