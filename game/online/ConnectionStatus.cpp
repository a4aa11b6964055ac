/*
 * Watches the status page and decides whether the game counts as connected, which overlay screen
 * is up and when the game goes back to its first scene. Start launches PollLoop, which runs
 * StatusCheck, freezes or releases time to match, then waits. Results meet in a few shared fields:
 * `connected`, `attempt`, `newVersionExist` and `freeze`, the latch that keeps a screen up against
 * later ones. Restart is the common way out for long pauses, repeated failures and session errors;
 * it clears the latch and begins polling again.
 */
#include "game/online/ConnectionStatus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/Catalog.h"
#include "game/data/Const.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/foundation/TimeScale.h"
#include "game/foundation/Utils.h"
#include "game/online/MyAnalytics.h"
#include "game/online/MyProfile.h"
#include "game/ui/popups/UIAccountExistPopup.h"
#include "services/AppInfo.h"

namespace {

// The persistent services a restart may destroy, by type name, and how to find the live one.
engine::GameObject* KnownService(const std::string& name) {
  // The map holds functions, not pointers, because the services are destroyed and created again;
  // each lookup asks for the current instance. An unlisted name or an absent service gives null,
  // which Restart skips.
  static const std::map<std::string, std::function<engine::Behaviour*()>> services = {
      {"MyProfile", [] { return static_cast<engine::Behaviour*>(MyProfile::Instance()); }},
      {"Catalog", [] { return static_cast<engine::Behaviour*>(Catalog::Instance()); }},
      {"TitleData", [] { return static_cast<engine::Behaviour*>(TitleData::Instance()); }},
  };
  const auto found = services.find(name);
  if (found == services.end()) return nullptr;
  engine::Behaviour* service = found->second();
  return service ? &service->gameObject() : nullptr;
}

// These screens set `freeze` when shown, so later ShowScreen calls are ignored until Restart
// clears it.
bool FixesItself(CSSreen screen) {
  return screen == CSSreen::NewVersion || screen == CSSreen::UnderMaintenance || screen == CSSreen::OtherLogin ||
         screen == CSSreen::AccountExist || screen == CSSreen::Banned;
}

}  // namespace

ConnectionStatus::ConnectionStatus()
    : hosts(statusHosts),
      random_(static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void ConnectionStatus::Awake() {
  // The result is kept because the steps below run either way; only the registered object goes on
  // to install the version hook.
  const bool registered = Wake();
  services::AppInfo::SetKeepScreenAwake(true);
  pauseTime = static_cast<float>(engine::Time::realtimeSinceStartup);
  MyAnalytics::TrackAppStart();
  if (!registered) return;
  VersionCheck::checkNewVersion = [this](const BackendVersion& version) { return CheckNewVersion(version); };
}

void ConnectionStatus::Start() {
  StartPolling();
  started = true;
}

// The hook captures `this` and must not outlive it. The test keeps a duplicate that is being
// destroyed from removing the live object's hook.
void ConnectionStatus::DestroyBehaviour() {
  if (_instance.get() == this) VersionCheck::checkNewVersion = nullptr;
}

// Old routines are stopped first so that two loops don't poll side by side.
void ConnectionStatus::StartPolling() {
  StopAllRoutines();
  StartRoutine("PollLoop", PollLoop());
}

// Grows by half a second per failure: attempt 0 waits 0.5 s, attempt 3 waits 2 s, and from attempt
// 59 on it stays at 30 s.
float ConnectionStatus::RetryWait(int attempt) {
  return std::clamp((static_cast<float>(attempt) + 1.f) * 0.5f, 0.5f, 30.f);
}

// Ends once `newVersionExist` is set, unless the override is on. The waits use real time, so they
// go on while offline play is frozen.
engine::Routine ConnectionStatus::PollLoop() {
  while (!(newVersionExist && !versionCheckOverride)) {
    if (attempt >= maxAttempt && !Utils::InSplash()) Restart();
    co_await StatusCheck();
    // Offline play is frozen through the time-scale arbiter, so pauses taken or dropped meanwhile
    // keep their own holds.
    TimeScale::SetOffline(!connected);
    if (connected) {
      co_await engine::WaitForSecondsRealtime{10.f};
    } else {
      co_await engine::WaitForSecondsRealtime{RetryWait(attempt)};
    }
  }
}

std::string ConnectionStatus::RandomQuery() {
  // Both numbers are padded to ten digits, so the text is 23 characters and fits the buffer. A
  // varying query makes the address differ between requests, so a cached copy of an earlier one
  // doesn't match.
  std::uniform_int_distribution<int> digits(0, 2147483647);
  char query[32];
  std::snprintf(query, sizeof query, "?r=%010d%010d", digits(random_), digits(random_));
  return query;
}

// Tries hosts from `currentHost` to the end of the list and leaves the last outcome in `reply`. A
// host that answers stays current for the next poll. With three hosts and 1 current, failures at 1
// and 2 end the call and the next one begins at 0. `page` and `reply` are references, so the
// caller must keep both alive until the routine ends, as StatusCheck does by awaiting it directly.
engine::Routine ConnectionStatus::Fetch(const std::string& page, services::WebResponse& reply) {
  while (true) {
    if (hosts.empty()) {
      reply = services::WebResponse{0, {}, "no status host"};
      co_return;
    }
    if (currentHost >= static_cast<int>(hosts.size())) currentHost = 0;  // the list was changed
    auto request = services::WebRequest::Get(hosts[currentHost] + page + RandomQuery());
    const auto done = [&request] { return request.IsCompleted(); };
    co_await engine::WaitUntil{done};
    reply = request.Result();
    if (!reply.networkError() && !reply.httpError()) co_return;
    if (currentHost + 1 >= static_cast<int>(hosts.size())) {
      currentHost = 0;
      co_return;
    }
    currentHost = (currentHost + 1) % static_cast<int>(hosts.size());
  }
}

// The raised `attempt` lengthens the next wait and brings PollLoop closer to its restart limit.
void ConnectionStatus::CountFailure() {
  ShowScreen(CSSreen::NotConnected, false);
  connected = false;
  ++attempt;
}

// The body has to match exactly; anything besides "ok" and "um" counts as a failure, even in a
// successful reply.
engine::Routine ConnectionStatus::StatusCheck() {
  services::WebResponse reply;
  co_await Fetch("status.html", reply);
  if (reply.networkError() || reply.httpError()) {
    CountFailure();
  } else if (reply.body == "ok") {
    connected = true;
    attempt = 0;
    // Without force, a screen that holds the freeze latch stays up despite the good reply.
    if (overlayCanvas && overlayCanvas->activeSelf()) HideAll(false);
  } else if (reply.body == "um") {
    ShowScreen(CSSreen::UnderMaintenance, false);
    connected = false;
    // Also set for maintenance, because this flag is what ends PollLoop.
    newVersionExist = true;
  } else {
    CountFailure();
  }
}

// Returns true when an update is required, having put up the latched screen and stopped the
// polling.
bool ConnectionStatus::CheckNewVersion(const BackendVersion& backendVersion) {
  if (!VersionCheck::UpdateRequired(backendVersion)) return false;
  ShowScreen(CSSreen::NewVersion, false);
  connected = false;
  newVersionExist = true;
  StopAllRoutines();
  return true;
}

void ConnectionStatus::ShowScreen(CSSreen screen, bool forceFreeze) {
  if (freeze) return;
  if (overlayCanvas && !overlayCanvas->activeSelf()) overlayCanvas->SetActive(true);
  // Set after the test at the top, so this screen still appears and only later ones are turned
  // away.
  if (FixesItself(screen) || forceFreeze) freeze = true;
  for (int i = 0; i < kScreenCount; ++i) {
    if (screens[i]) screens[i]->SetActive(i == static_cast<int>(screen));
  }
}

// Switches off the canvas alone; the screens keep their own flags and `freeze` stays as it was.
// IsShown therefore checks both canvas and screen.
void ConnectionStatus::HideAll(bool force) {
  if (freeze && !force) return;
  if (!overlayCanvas || !overlayCanvas->activeSelf()) return;
  overlayCanvas->SetActive(false);
}

bool ConnectionStatus::IsShown(CSSreen screen) const {
  const auto& shown = screens[static_cast<int>(screen)];
  return overlayCanvas && overlayCanvas->activeSelf() && shown && shown->activeSelf();
}

void ConnectionStatus::ShowDebugPopup(const std::string&) {}

// The account is stored at once, while the popup waits for the profile in a task that isn't
// awaited here.
void ConnectionStatus::ShowOtherAccount(const Ferrovane::Json::PlayerInfoSmall& inf) {
  if (freeze) return;
  UIAccountExistPopup::newAccountInfo = inf;
  const engine::OwnerScope scope(life());
  ShowOtherAccountWhenLoaded().Forget();
}

// Checks every 100 ms and gives up when the engine quits. ShowScreen tests `freeze` again, since
// another screen may have taken the latch during the wait.
engine::Task<void> ConnectionStatus::ShowOtherAccountWhenLoaded() {
  while (!PlayerProfile::loaded) {
    co_await engine::Delay(100);
    if (engine::Engine::isQuitting()) co_return;
  }
  ShowScreen(CSSreen::AccountExist, false);
}

void ConnectionStatus::ShowDebugMessage(const std::string& text) {
  if (debugText) debugText->set_text(text);
  ShowScreen(CSSreen::DebugPopup, false);
}

// The code is padded to three digits, so 7 reads "007", and the user shows as "?" until the
// profile is loaded.
void ConnectionStatus::ShowNonProgressionError(int code, bool freezeScreen) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", code);
  const std::string user = PlayerProfile::loaded ? PlayerProfile::id : "?";
  if (debugText) {
    debugText->set_text("FATAL ERROR: " + std::string(number) + "\n\nUSER ID: " + user +
                        "\n\nSend this screenshot to " + supportEmail);
  }
  ShowScreen(CSSreen::DebugPopup, freezeScreen);
}

// 1002 restarts only outside the splash, while 1153 and 1074 restart anywhere.
void ConnectionStatus::DefaultBackendErrorHandler(const backend::BackendError& error) {
  if (error.code == 1002 && !Utils::InSplash()) Restart();
  if (error.code == 1153 || error.code == 1074) Restart();
}

bool ConnectionStatus::TimeOut() {
  return paused && static_cast<float>(engine::Time::realtimeSinceStartup) - pauseTime > kTimeOutSeconds;
}

// Pauses before Start are ignored, as polling hasn't begun.
void ConnectionStatus::OnApplicationPause(bool pause) {
  if (!started) return;
  if (pause) {
    pauseTime = static_cast<float>(engine::Time::realtimeSinceStartup);
    paused = true;
    return;
  }
  // Must come before `paused` is cleared, because TimeOut() returns false without it.
  if (TimeOut()) {
    paused = false;
    Restart();
    return;
  }
  paused = false;
  // After a short pause a fresh check runs now instead of after the rest of the old wait.
  StartPolling();
}

// The loaded flags are cleared before anything is destroyed, so code waiting on them doesn't take
// the old data for ready. Services go immediately, not at the end of the frame, so the first scene
// doesn't find the old instances. `attempt` returns to zero before polling starts, or the new loop
// would meet the limit again.
void ConnectionStatus::Restart() {
  freeze = false;
  connected = false;
  MyProfile::restarting = true;
  PlayerProfile::loaded = false;
  Catalog::loaded = false;
  TitleData::loaded = false;
  for (const std::string& name : classesToRemove) {
    if (engine::GameObject* service = KnownService(name)) engine::DestroyImmediate(service);
  }
  attempt = 0;
  // The screens that held play are gone with their scenes; so are their holds.
  TimeScale::ResumeAll();
  engine::SceneManager::LoadScene(0);
  StartPolling();
}

void ConnectionStatus::OnClickStore() { services::AppInfo::OpenURL(Const::RateLinkAndroid()); }

void ConnectionStatus::OnClickNoSpace() { services::AppInfo::Quit(); }

// Restart clears the latch but leaves the overlay up, so it is hidden separately.
void ConnectionStatus::OnClickOtherLogin() {
  Restart();
  HideAll(true);
}
