#include "game/online/MyProfile.h"

#include <algorithm>
#include <chrono>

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
#include "game/foundation/utils/Utils.h"
#include "game/online/BackendUtils.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/MyAnalytics.h"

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
  ProfileSession::set_backendTimestamp(NowMs());
}

void MyProfile::DestroyBehaviour() {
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
  if (!force && BackendUtils::IsClientLoggedIn() && !restarting) return;
  PlayerProfile::loaded = false;
  forcingSocialLogin = false;
  restarting = false;
  socialId.reset();
  ++loginCount_;
  // The game-services and link-code logins are not built on this machine yet; every login
  // identifies the device.
  const std::string id = PrefsWrapper::HasKey(kDeviceIdKey) ? PrefsWrapper::GetString(kDeviceIdKey) : GetDeviceId(0);
  // The login belongs to this service, whoever asked for it (the script channel, a retry).
  const engine::OwnerScope scope(life());
  LoginWithDeviceID(id).Forget();
}

std::string MyProfile::GetDeviceId(int) const { return Ferrovane::Utils::Utils::GetDeviceID(); }

engine::Task<void> MyProfile::LoginWithDeviceID(std::string id) {
  accountInfoReady = false;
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
      keepId = true;
    }
  } catch (const BackendException& e) {
    if (e.code() == static_cast<int>(backend::ErrorCode::AccountBanned)) {
      if (auto* monitor = ConnectionStatus::Instance()) monitor->ShowScreen(CSSreen::Banned, false);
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
  if (!keepId && PrefsWrapper::HasKey(kDeviceIdKey)) PrefsWrapper::DeleteKey(kDeviceIdKey);
  co_await RetryLogin();
}

engine::Task<void> MyProfile::RetryLogin() {
  restarting = true;
  co_await engine::Delay(1000);
  Login(false);
}

void MyProfile::OnLoginResult(const backend::LoginResult& result) {
  if (Instance() != this) return;
  newlyCreated = result.newlyCreated;
  MyAnalytics::SetUserId(result.playerId);
  PlayerProfile::id = result.playerId;
  sessionTicket = result.sessionTicket;
  TitleData::SetTitleData(result.infoResultPayload.titleData);
  if (!result.infoResultPayload.accountInfo) throw std::runtime_error("the login result has no account info");
  GetAccountInfo(*result.infoResultPayload.accountInfo);
  GetAllData(loginCount_).Forget();
}

void MyProfile::GetAccountInfo(const backend::AccountInfo& info) {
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
  customLinkId.reset();
  accountInfoReady = true;
  canLinkWithOther = !linkedToGameCenter;
}

int MyProfile::ProfileRetryWait(int attempt) {
  if (attempt < 5) return 500 * (attempt + 1);
  return std::min(5000 * (attempt - 4), 30000);
}

engine::Task<void> MyProfile::GetAllData(int login) {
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
    if (i >= 4 && login == loginCount_) {
      // Five failures: say so on the debug screen, and go on trying on a slower schedule.
      if (auto* monitor = ConnectionStatus::Instance()) {
        monitor->ShowDebugPopup(kProfileErrorText);
        monitor->ShowDebugMessage(kProfileErrorText);
      }
    }
  }
}
