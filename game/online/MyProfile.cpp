/*
 * Logs the player in once the connection monitor reports a connection, applies the result, then
 * loads the profile, retrying until it succeeds or a newer login takes over. Login() picks the
 * device, game-services or link-code route from loginType; the latter two fall back to the device
 * route when they fail. Results pass through OnLoginResult, which stores the session and account
 * links and starts GetAllData. The rest links accounts: it attaches a game-services identity,
 * offers the other account when that identity is already claimed, and makes and redeems link
 * codes. loginCount_, restarting and accountInfoReady keep overlapping flows apart.
 */
#include "game/online/MyProfile.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "backend/ErrorCode.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/Time.h"
#include "game/data/PlayerProfile.h"
#include "game/data/PrefsWrapper.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/TimeScale.h"
#include "game/foundation/Utils.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/BackendUtils.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/GameServicesMgr.h"
#include "game/online/MyAnalytics.h"
#include "game/online/json/ScriptReplies.h"

namespace {

constexpr const char* kDeviceIdKey = "deviceId";

bool Playing() { return !engine::Engine::isQuitting(); }

// The stored device id may be an adopted account's: keep it when the backend could not be
// reached or failed itself, so one transient error does not lose the account.
bool KeepsDeviceId(const BackendException& failure) {
  const auto code = static_cast<backend::ErrorCode>(failure.code());
  return code == backend::ErrorCode::ConnectionFailed || code == backend::ErrorCode::NoReply ||
         code == backend::ErrorCode::InvalidReply || code == backend::ErrorCode::InternalError ||
         failure.error().httpStatus >= 500;
}

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

MyProfile::MyProfile() {
  // The login reply has to carry these parts: OnLoginResult applies the title data and throws when
  // the account info is absent.
  initialInfoRequest.getTitleData = true;
  initialInfoRequest.getUserAccountInfo = true;
  initialInfoRequest.getPlayerProfile = true;
  initialInfoRequest.showTotalValueToDateInUsd = true;
  initialInfoRequest.showLocations = true;
}

void MyProfile::Awake() {
  if (!Wake()) return;
  if (auto* client = BackendUtils::client()) client->SetTitleId(titleId);
  engine::Time::targetFrameRate = 60;
  TimeScale::ResumeAll();
  TimeScale::SetRunFactor(1.f);
  StartLogin();
  // Seeds the backend timestamp from the device's clock, in milliseconds; GameServicesMgr judges
  // token expiry by it.
  ProfileSession::set_backendTimestamp(NowMs());
}

void MyProfile::DestroyBehaviour() {
  // Cancels a pending pull before the profile is marked as not loaded and the settings are saved.
  if (pullInfoCancelToken) pullInfoCancelToken->Cancel();
  PlayerProfile::loaded = false;
  PrefsWrapper::Save();
}

void MyProfile::ResetForTests() {
  loginType = LoginType::deviceId;
  customLinkId.reset();
  forcingSocialLogin = false;
  restarting = false;
  sessionTicket.clear();
}

void MyProfile::StartLogin() { WaitAndLogin().Forget(); }

engine::Task<void> MyProfile::WaitAndLogin() {
  while (!ConnectionStatus::connected) co_await engine::Delay(500);
  Login(false);
}

void MyProfile::Login(bool force) {
  if (!Playing()) return;
  // A logged-in client needs no second login, unless the caller forces one or a retry or account
  // switch has set restarting.
  if (!force && BackendUtils::IsClientLoggedIn() && !restarting) return;
  PlayerProfile::loaded = false;
  forcingSocialLogin = false;
  restarting = false;
  socialId.reset();
  // Retires the GetAllData loop of an earlier login, which compares its own number with this one
  // and stops.
  ++loginCount_;
  // The login belongs to this service, whoever asked for it (the script channel, a retry).
  const engine::OwnerScope scope(life());
  if (loginType == LoginType::custom) {
    LoginCustom().Forget();
  } else if (loginType == LoginType::social) {
    LoginSocial().Forget();
  } else {
    // A stored id wins over the device's own, since it may belong to an account adopted through a
    // game-services or link-code login.
    const std::string id = PrefsWrapper::HasKey(kDeviceIdKey) ? PrefsWrapper::GetString(kDeviceIdKey) : GetDeviceId(0);
    LoginWithDeviceID(id).Forget();
  }
}

std::string MyProfile::GetDeviceId(int) const { return Ferrovane::Utils::Utils::GetDeviceID(); }

engine::Task<void> MyProfile::LoginWithDeviceID(std::string id) {
  // Until GetAccountInfo has run for this login, OnSocialInfoReady must not decide on links by the
  // previous account's data.
  accountInfoReady = false;
  // The handlers only record what happened, because co_await is not allowed inside a catch block;
  // the retry follows after them.
  bool keepId = false;
  bool applied = false;
  try {
    const backend::LoginResult result =
        co_await BackendUtils::LoginWithAndroidDeviceID({std::move(id), true, initialInfoRequest});
    try {
      OnLoginResult(result);
      applied = true;
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("MyProfile: the login result cannot be applied: ") + e.what());
      // The backend accepted this id and only applying the result failed, so the id is not to
      // blame and stays stored.
      keepId = true;
    }
  } catch (const BackendException& e) {
    if (e.code() == static_cast<int>(backend::ErrorCode::AccountBanned)) {
      if (auto* monitor = ConnectionStatus::Instance()) monitor->ShowScreen(CSSreen::Banned, false);
      // A banned account gets its screen and no retry, and its stored id is kept.
      co_return;
    }
    engine::Debug::LogWarning("MyProfile: the device login failed (" + std::to_string(e.code()) + " " + e.what() + ")");
    if (auto* monitor = ConnectionStatus::Instance()) monitor->ShowDebugPopup(e.what());
    keepId = KeepsDeviceId(e);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("MyProfile: the login failed: ") + e.what());
  }
  if (applied) co_return;
  // An id the backend refused is dropped, so the retry uses the device's own id. A reply with HTTP
  // status 503 keeps it, as KeepsDeviceId counts 500 and above as the server's failure.
  if (!keepId && PrefsWrapper::HasKey(kDeviceIdKey)) PrefsWrapper::DeleteKey(kDeviceIdKey);
  co_await RetryLogin();
}

engine::Task<void> MyProfile::RetryLogin() {
  // Without this flag Login(false) would return at once whenever the client is already logged in,
  // as it is when the login worked but its result could not be applied.
  restarting = true;
  co_await engine::Delay(1000);
  Login(false);
}

void MyProfile::OnLoginResult(const backend::LoginResult& result) {
  // A reply that arrives after another instance has taken over must not overwrite the shared
  // session state.
  if (Instance() != this) return;
  // A link-code login is only a step: the account is first linked to this player's identity, and
  // OnCustomLoginCallback then passes the result here again without the mark.
  if (IsLinkCodeResult(result)) {
    const engine::OwnerScope scope(life());
    OnCustomLoginCallback(result.infoResultPayload.accountInfo.value_or(backend::AccountInfo{}), result).Forget();
    return;
  }
  newlyCreated = result.newlyCreated;
  MyAnalytics::SetUserId(result.playerId);
  PlayerProfile::id = result.playerId;
  sessionTicket = result.sessionTicket;
  TitleData::SetTitleData(result.infoResultPayload.titleData);
  // Callers catch this and treat the login as not applied, which leads to a retry.
  if (!result.infoResultPayload.accountInfo) throw std::runtime_error("the login result has no account info");
  GetAccountInfo(*result.infoResultPayload.accountInfo);
  // The current login number goes along so that the loop can tell when it has been superseded.
  GetAllData(loginCount_).Forget();
}

void MyProfile::GetAccountInfo(const backend::AccountInfo& info) {
  // The links are rebuilt from nothing for each result, so applying the same result twice does not
  // count an account twice. With only a game-services id present, the count ends at 1.
  linkedAccountCount = 0;
  socialId.reset();
  linkedToGameCenter = info.gameCenterId && !info.gameCenterId->empty();
  linkedToGooglePlus = info.gameServicesId && !info.gameServicesId->empty();
  creationTime = info.created;
  ProfileSession::creationTime = creationTime;
  if (linkedToGameCenter) ++linkedAccountCount;
  if (linkedToGooglePlus) {
    ++linkedAccountCount;
    socialId = info.gameServicesId;
  }
  // Clears the link code as well, so a caller that still needs it must use it before applying a
  // login result.
  customLinkId.reset();
  // After a game-services login this device has to find the same account next time: either the
  // account's device id is stored, or, if it has none, this device is linked to it.
  if (loginType == LoginType::social) {
    if (info.androidDeviceId && !info.androidDeviceId->empty()) {
      // Later start-ups log in by this account's device id.
      loginType = LoginType::deviceId;
      PrefsWrapper::SetString(kDeviceIdKey, *info.androidDeviceId);
      PrefsWrapper::Save();
    } else {
      const engine::OwnerScope scope(life());
      LinkDeviceId(true).Forget();
    }
  }
  // Set last, once the link fields are complete, because it lets OnSocialInfoReady act on them.
  accountInfoReady = true;
  canLinkWithOther = !linkedToGameCenter;
}

int MyProfile::ProfileRetryWait(int attempt) {
  // Attempts 0 to 4 wait 500, 1000, 1500, 2000 and 2500 ms. Attempt 5 waits 5000 ms, and each
  // further one adds 5000 until attempt 10 reaches the cap of 30000.
  if (attempt < 5) return 500 * (attempt + 1);
  return std::min(5000 * (attempt - 4), 30000);
}

engine::Task<void> MyProfile::GetAllData(int login) {
  // Ends when the game quits or a newer login has begun, since that login runs a loop of its own.
  for (int i = 0; Playing() && login == loginCount_; ++i) {
    try {
      const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::PlayerProfile>("getAllUserData");
      PlayerProfile::SetData(reply);
      OnProfileLoaded();
      // A profile that could not be loaded before no longer blocks the game.
      if (auto* monitor = ConnectionStatus::Instance(); monitor && monitor->IsShown(CSSreen::DebugPopup)) {
        monitor->HideAll(false);
      }
      co_return;
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("MyProfile: the profile does not load: ") + e.what());
    }
    co_await engine::Delay(ProfileRetryWait(i));
    // The index starts at 0, so 4 is the fifth failure, about 7.5 s of waiting after the first.
    // The login is compared again because it may have changed during the delay, and an outdated
    // loop must not raise the screen.
    if (i >= 4 && login == loginCount_) {
      // Five failures: say so on the debug screen, and go on trying on a slower schedule.
      if (auto* monitor = ConnectionStatus::Instance()) {
        monitor->ShowDebugPopup(kProfileErrorText);
        monitor->ShowDebugMessage(kProfileErrorText);
      }
    }
  }
}

// --- Game services and link codes ---------------------------------------------------------

namespace {

// Written into lastLoginTime to mark a result as coming from a link code; it is the largest 64-bit
// value, so a real login time does not collide with it.
constexpr std::int64_t kLinkCodeMark = std::numeric_limits<std::int64_t>::max();

bool Present(const std::optional<std::string>& text) { return text && !text->empty(); }

void DebugHook(const std::string& text) {
  if (auto* monitor = ConnectionStatus::Instance()) monitor->ShowDebugPopup(text);
}

}  // namespace

bool MyProfile::IsLinkCodeResult(const backend::LoginResult& result) { return result.lastLoginTime == kLinkCodeMark; }

engine::Task<MyProfile::LoginOutcome> MyProfile::RunLogin(engine::Task<backend::LoginResult> call, bool linkCode) {
  // done tells the caller to stop, either because the result was applied or because the account is
  // banned. code is filled only for other backend errors, so callers can react to a particular
  // one.
  LoginOutcome outcome;
  try {
    backend::LoginResult result = co_await std::move(call);
    // The mark must be set before OnLoginResult, which chooses its path by it.
    if (linkCode) result.lastLoginTime = kLinkCodeMark;
    try {
      OnLoginResult(result);
      outcome.applied = outcome.done = true;
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("MyProfile: the login result cannot be applied: ") + e.what());
    }
  } catch (const BackendException& e) {
    if (e.code() == static_cast<int>(backend::ErrorCode::AccountBanned)) {
      if (auto* monitor = ConnectionStatus::Instance()) monitor->ShowScreen(CSSreen::Banned, false);
      outcome.done = true;
    } else {
      engine::Debug::LogWarning("MyProfile: the login failed (" + std::to_string(e.code()) + " " + e.what() + ")");
      DebugHook(e.what());
      outcome.code = e.code();
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("MyProfile: the login failed: ") + e.what());
  }
  co_return outcome;
}

engine::Task<void> MyProfile::LoginSocial() {
  accountInfoReady = false;
  const LoginOutcome outcome = co_await RunLogin(
      BackendUtils::LoginWithGoogleAccount({GameServicesMgr::loginKey.value_or(""), false, initialInfoRequest}), false);
  if (outcome.done) co_return;
  // The auth code was refused, so a new one is fetched and the social login started again. Other
  // failures, or no new code, go on to the device login below.
  if (outcome.code == static_cast<int>(backend::ErrorCode::InvalidGameServicesToken)) {
    bool switched = false;
    try {
      GameServicesMgr* services = GameServicesMgr::Instance();
      if (!services) throw std::runtime_error("no game-services sign-in");
      co_await services->GetToken();
      ForceSocialLogin();
      switched = true;
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("MyProfile: no new game-services code: ") + e.what());
    }
    // ForceSocialLogin has already started the next login or a restart; falling through would set
    // the type back to the device and start a competing one.
    if (switched) co_return;
  }
  loginType = LoginType::deviceId;
  co_await RetryLogin();
}

engine::Task<void> MyProfile::LoginCustom() {
  accountInfoReady = false;
  // Only a login with an entered code is marked as a link-code result; without one, the device's
  // id serves as the custom id and the result is applied directly.
  const bool useLink = Present(customLinkId);
  const std::string id = useLink ? *customLinkId : Ferrovane::Utils::Utils::GetDeviceID();
  const LoginOutcome outcome =
      co_await RunLogin(BackendUtils::LoginWithCustomID({id, !useLink, initialInfoRequest}), useLink);
  if (outcome.done) co_return;
  // The code is dropped along with the login type, so the retry goes by device and the failed code
  // is not tried again.
  customLinkId.reset();
  loginType = LoginType::deviceId;
  co_await RetryLogin();
}

engine::Task<void> MyProfile::OnCustomLoginCallback(backend::AccountInfo info, backend::LoginResult result) {
  // Nothing can be linked when the account already has a game-services id or this player has no
  // auth code. The flow then returns to the device login, with restarting set because the client
  // is logged in at this point.
  if (Present(info.gameServicesId) || !Present(GameServicesMgr::loginKey)) {
    co_await engine::Delay(1000);
    customLinkId.reset();
    loginType = LoginType::deviceId;
    restarting = true;
    Login(false);
    co_return;
  }
  const bool hasDevice = Present(info.androidDeviceId);
  if (hasDevice) {
    loginType = LoginType::deviceId;
    // Storing the account's own device id makes later starts log in to this account; without one,
    // this device is linked to it below.
    PrefsWrapper::SetString(kDeviceIdKey, *info.androidDeviceId);
    PrefsWrapper::Save();
  }
  linkedToGooglePlus = false;
  // A link that fails would leave the start-up without a profile: log in by the device instead.
  if (!co_await LinkSocial(true) || (!hasDevice && !co_await LinkDeviceId(true))) {
    co_await FallBackToDevice();
    co_return;
  }
  // The code is released only after the links have succeeded, and before the result is applied,
  // because GetAccountInfo clears customLinkId.
  co_await CustomUnlink(customLinkId.value_or(""));
  // Removes the mark; with it still set, OnLoginResult would send the result back into this method
  // instead of applying it.
  result.lastLoginTime = std::numeric_limits<std::int64_t>::min();
  bool applied = false;
  try {
    OnLoginResult(result);
    applied = true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("MyProfile: the login result cannot be applied: ") + e.what());
  }
  if (!applied) {
    co_await RetryLogin();
    co_return;
  }
  // The account info in the result dates from before the link, so applying it has just reset these
  // fields. They are set again here, raising a count of 0 to 1.
  socialId = GameServicesMgr::userId;
  if (!linkedToGooglePlus) ++linkedAccountCount;
  linkedToGooglePlus = true;
}

engine::Task<void> MyProfile::FallBackToDevice() {
  engine::Debug::LogWarning("MyProfile: the link-code account could not be linked; logging in by the device");
  loginType = LoginType::deviceId;
  co_await RetryLogin();
}

engine::Task<bool> MyProfile::LinkDeviceId(bool force) {
  const std::string id = GetDeviceId(0);
  if (id.empty()) co_return false;
  try {
    co_await BackendUtils::LinkAndroidDeviceID({id, force});
  } catch (const BackendException& e) {
    engine::Debug::LogWarning("MyProfile: the device was not linked (" + std::to_string(e.code()) + " " + e.what() + ")");
    DebugHook(e.what());
    co_return false;
  }
  // Stored only after the backend has accepted the link, so the next start does not log in with an
  // id that leads to no account or to another one.
  PrefsWrapper::SetString(kDeviceIdKey, id);
  loginType = LoginType::deviceId;
  co_return true;
}

engine::Task<bool> MyProfile::LinkSocial(bool force) {
  if (!BackendUtils::IsClientLoggedIn()) co_return false;
  // Code and message are carried out of the handler because the token refresh below needs
  // co_await, which a catch block does not allow.
  int code = 0;
  std::string message;
  try {
    co_await BackendUtils::LinkGoogleAccount({GameServicesMgr::loginKey.value_or(""), force});
    // Counted only on the change from unlinked to linked, so linking again leaves the number as it
    // is.
    if (!linkedToGooglePlus) ++linkedAccountCount;
    linkedToGooglePlus = true;
    socialId = GameServicesMgr::userId;
    co_return true;
  } catch (const BackendException& e) {
    code = e.code();
    message = e.what();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception&) {
    co_return false;
  }
  const engine::OwnerScope scope(life());
  if (code == static_cast<int>(backend::ErrorCode::InvalidGameServicesToken)) {
    GameServicesMgr* services = GameServicesMgr::Instance();
    if (!services) co_return false;
    try {
      co_await services->GetToken();
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception&) {
      co_return false;
    }
    // The second try runs on its own with the new auth code. This call still returns false, so
    // false means that this call made no link, not that none will follow.
    LinkSocial(force).Forget();
  } else if (code == static_cast<int>(backend::ErrorCode::LinkedAccountAlreadyClaimed)) {
    // The identity belongs to another account already, so that account is looked up and offered to
    // the player.
    GetProfileFromSocialId().Forget();
  } else {
    DebugHook(message);
  }
  co_return false;
}

engine::Task<void> MyProfile::GetProfileFromSocialId() {
  GameServicesMgr* services = GameServicesMgr::Instance();
  try {
    // The lookup needs a proved user id; if none is held it is fetched first, and a failure there
    // ends in the log below.
    if (!GameServicesMgr::userId) {
      if (!services) co_return;
      co_await services->GetUserId();
    }
    std::vector<std::string> wanted{GameServicesMgr::userId.value_or("")};
    const auto ids = co_await BackendUtils::GetPlayerIdsFromGoogleIds({std::move(wanted)});
    if (ids.data.empty() || !ids.data.front().playerId) co_return;
    BackendUtils::Arguments args = BackendUtils::Arguments::object();
    args["userId"] = *ids.data.front().playerId;
    const auto reply =
        co_await BackendUtils::ExecuteScript<Ferrovane::Json::PlayerInfoSmall>("getPlayerInfoSmall", std::move(args));
    // Three outcomes: a found account is offered on the monitor's screen; one that no longer
    // exists has its identity taken over by a forced link, unless the current account is already
    // linked; otherwise the player is signed out of game services.
    if (!reply.error) {
      if (auto* monitor = ConnectionStatus::Instance()) monitor->ShowOtherAccount(reply);
    } else if (reply.accountDontExist && !(accountInfoReady && linkedToGooglePlus)) {
      LinkSocial(true).Forget();
    } else if (services) {
      services->Logout();
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("MyProfile: the game-services account lookup failed: ") + e.what());
  }
}

void MyProfile::OnSocialInfoReady() {
  // Linking needs the proved user id, the auth code and the account info of the current login; if
  // one is absent nothing is started.
  if (!Present(GameServicesMgr::userId) || !Present(GameServicesMgr::loginKey) || !accountInfoReady) return;
  const engine::OwnerScope scope(life());
  if (!linkedToGooglePlus) {
    // Not forced, so an identity claimed by another account is reported as such and leads to the
    // offer instead of being taken from it.
    LinkSocial(false).Forget();
  } else if (GameServicesMgr::userId != socialId) {
    GetProfileFromSocialId().Forget();
  }
}

void MyProfile::ForceSocialLogin() {
  // Login() clears this flag again when the next login starts.
  forcingSocialLogin = true;
  loginType = LoginType::social;
  // Tested before the splash check, so an account made by this login is removed wherever the
  // player is. The flag is cleared first, so a second call does not remove it again.
  if (newlyCreated) {
    // This login made the account: the server resets it, and the restart logs in to the other.
    newlyCreated = false;
    const engine::OwnerScope scope(life());
    RemoveProfile().Forget();
    return;
  }
  // Past the splash, play is running on the old account's data, so the monitor restarts the game.
  // During the splash a new login is enough, with restarting set to pass the logged-in check.
  if (!Utils::InSplash()) {
    if (auto* monitor = ConnectionStatus::Instance()) monitor->Restart();
    return;
  }
  restarting = true;
  Login(false);
}

std::string MyProfile::FormatLinkCode(int number) {
  char text[16];
  // Pads with zeros to eight digits, so 42 becomes "00000042". The buffer holds the longest int,
  // 11 characters, and the end mark.
  std::snprintf(text, sizeof text, "%08d", number);
  return text;
}

std::string MyProfile::NewLinkCode() {
  // Rejection sampling keeps the draw uniform over the range.
  constexpr std::uint32_t kLimit = std::numeric_limits<std::uint32_t>::max() / kLinkCodeRange * kLinkCodeRange;
  std::uint32_t value = 0;
  do {
    // A failed draw throws rather than making a code from a value that is not random.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) throw std::runtime_error("RAND_bytes failed");
  } while (value >= kLimit);
  return FormatLinkCode(static_cast<int>(value % kLinkCodeRange));
}

void MyProfile::GenerateCustomLink(std::function<void()> callback) {
  const engine::OwnerScope scope(life());
  MakeLinkCodes(std::move(callback)).Forget();
}

engine::Task<void> MyProfile::MakeLinkCodes(std::function<void()> callback) {
  // Up to ten codes are tried, half a second apart. The callback runs only after a code has been
  // linked, and customLinkId is set before it so that it can read the code.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::string code = NewLinkCode();
    try {
      co_await BackendUtils::LinkCustomID({code, false});
      customLinkId = code;
      if (callback) callback();
      co_return;
    } catch (const BackendException& e) {
      // Only a code already in use is worth another draw; a different backend error would not be
      // cured by a new number.
      if (e.code() != static_cast<int>(backend::ErrorCode::LinkedIdentifierAlreadyClaimed)) co_return;
    }
    co_await engine::Delay(500);
    if (!Playing()) co_return;
  }
}

engine::Task<void> MyProfile::CustomUnlink(std::string id) {
  try {
    // A backend failure is ignored: the account is linked by then, and the caller should still
    // apply the login result.
    co_await BackendUtils::UnlinkCustomID({std::move(id)});
  } catch (const BackendException&) {
  }
}
