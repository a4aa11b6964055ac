/*
 * Runs the sign-in as a chain in Login(): platform authentication, then a user id proved by the
 * token-info service, then a server auth code. A step that fails throws, which ends the chain
 * before MyProfile is told. The results lie in the static userId and loginKey, which MyProfile
 * reads for its logins and links. A stored flag under KeySG marks a sign-in as begun or holding,
 * and the repeating DetectLogout compares it with the platform's state to drop an identity whose
 * session has ended.
 */
#include "game/online/GameServicesMgr.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "game/data/ProfileSession.h"
#include "game/online/MyProfile.h"
#include "game/online/json/WireError.h"
#include "services/GameServicesSignIn.h"
#include "services/WebRequest.h"

using services::GameServicesSignIn;

namespace {

// A decimal count of seconds, as the token-info service writes its times.
std::optional<std::int64_t> Seconds(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: "1700000000" passes, while "12x" stops short of the end and
  // is refused, as is a number too large for 64 bits.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The service answers a refused token with an HTTP error and an error_description.
std::string RefusalText(const services::WebResponse& reply) {
  try {
    // The body of a failed request need not be JSON, so a parse error falls through to the text
    // with the HTTP status.
    const auto check = Ferrovane::Json::Parse<Ferrovane::Json::TokenValidation>(reply.body);
    if (!check.error_description.empty()) return check.error_description;
  } catch (const Ferrovane::Json::WireError&) {
  }
  return "the token check failed (HTTP " + std::to_string(reply.status) + ")";
}

}  // namespace

void GameServicesMgr::Awake() {
  // A second copy of the service destroys itself before it touches the dialog or the timer, so the
  // first one keeps both.
  if (instance_ && instance_.get() != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  GameServicesSignIn::SetDialog([dialog = signInDialog](const std::vector<std::string>& accounts,
                                                       std::function<void(int)> choose) {
    // Without a dialog the request is answered with a cancel, since a sign-in waiting for a choice
    // would otherwise never get one.
    if (dialog) {
      dialog->Show(accounts, std::move(choose));
    } else {
      choose(GameServicesSignIn::kCancel);
    }
  });
  RegisterMethod("DetectLogout", [this] { DetectLogout(); });
  InvokeRepeating("DetectLogout", kDetectLogoutPeriod, kDetectLogoutPeriod);
}

void GameServicesMgr::OnDestroy() {
  // A duplicate destroyed in Awake also ends here and must not clear the registration of the live
  // instance.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  GameServicesSignIn::SetDialog(nullptr);
}

void GameServicesMgr::ResetForTests() {
  userId.reset();
  loginKey.reset();
  instance_ = nullptr;
}

bool GameServicesMgr::IsConnected() { return GameServicesSignIn::IsAuthenticated(); }

bool GameServicesMgr::ValidateGameCenterID(const std::string& id) {
  if (id.empty()) return false;
  return id.find("G:") != std::string::npos || id.find("U:") != std::string::npos;
}

void GameServicesMgr::Log(const std::string& text) const {
  if (debug) engine::Debug::Log("GameServicesMgr> " + text);
}

void GameServicesMgr::StoreFlag(int value) {
  engine::PlayerPrefs::SetInt(KeySG, value);
  engine::PlayerPrefs::Save();
}

void GameServicesMgr::ForgetSession() {
  userId.reset();
  loginKey.reset();
  StoreFlag(0);
}

engine::Task<void> GameServicesMgr::Login() {
  try {
    co_await LoginInternal();
    co_await GetUserId();
    co_await GetToken();
    // Reached only when all three steps passed, so userId and loginKey are both fresh when
    // MyProfile decides whether to link.
    if (auto* profile = MyProfile::Instance()) profile->OnSocialInfoReady();
  } catch (const engine::OperationCanceledException&) {
    // Cancellation goes on to the caller; other failures end here and show up only in the debug
    // log.
    throw;
  } catch (const std::exception& e) {
    Log(e.what());
  }
}

engine::Task<void> GameServicesMgr::LoginInternal() {
  Log("Login()");
  if (IsConnected()) {
    Log("already signed in");
    co_return;
  }
  // Whatever identity is left belongs to a session the platform has ended.
  userId.reset();
  loginKey.reset();
  // The flag is 1 while the player is choosing. A DetectLogout tick during that wait sees no
  // signed-in user and sets it to 0, so the outcome is written again afterwards.
  StoreFlag(1);
  const bool ok = co_await GameServicesSignIn::Authenticate();
  StoreFlag(ok ? 1 : 0);
  if (!ok) throw SignInError("login failed");
}

engine::Task<void> GameServicesMgr::GetUserId() {
  if (!IsConnected()) co_await LoginInternal();
  const std::string token = GameServicesSignIn::IdToken();
  const services::WebResponse reply =
      co_await services::WebRequest::Get(tokenInfoUrl + "/oauth2/v3/tokeninfo?id_token=" + token);
  if (reply.networkError()) throw SignInError(reply.error.empty() ? "the token-info service is unreachable" : reply.error);
  if (reply.httpError()) throw SignInError(RefusalText(reply));
  // The backend timestamp is in milliseconds and the token's expiry in seconds, hence the
  // division. userId is assigned only if the check does not throw.
  userId = CheckTokenInfo(reply.body, clientId, ProfileSession::backendTimestamp() / 1000);
}

std::string GameServicesMgr::CheckTokenInfo(const std::string& body, const std::string& audience,
                                            std::int64_t nowSeconds) {
  TokenValidation check;
  try {
    check = Ferrovane::Json::Parse<TokenValidation>(body);
  } catch (const Ferrovane::Json::WireError& e) {
    throw SignInError(std::string("the token check does not parse: ") + e.what());
  }
  if (!check.error_description.empty()) throw SignInError(check.error_description);
  // A token issued to another client may be genuine, yet it proves nothing to this game, so the
  // audience has to match exactly.
  if (check.aud != audience) throw SignInError("the ID token was issued to another client");
  const auto expires = Seconds(check.exp);
  // The expiry second itself counts as expired: with nowSeconds 1000, an exp of "1000" is refused
  // and "1001" passes. An exp that is no number is refused too.
  if (!expires || *expires <= nowSeconds) throw SignInError("the ID token has expired");
  if (check.sub.empty()) throw SignInError("the token check names no user");
  return check.sub;
}

engine::Task<void> GameServicesMgr::GetToken() {
  if (!IsConnected()) co_await LoginInternal();
  const std::string code = co_await GameServicesSignIn::RequestServerAuthCode();
  if (code.empty()) throw SignInError("invalid token");
  loginKey = code;
}

void GameServicesMgr::Logout() {
  if (!IsConnected()) return;
  userId.reset();
  loginKey.reset();
  GameServicesSignIn::SignOut();
  StoreFlag(0);
}

void GameServicesMgr::DetectLogout() {
  // Flag 1 without a signed-in user means the session ended outside Logout(), which stores 0
  // itself. ForgetSession stores 0 as well, so later ticks do nothing until the next sign-in.
  if (IsConnected() || engine::PlayerPrefs::GetInt(KeySG) != 1) return;
  ForgetSession();
  Log("auto login disabled");
}
