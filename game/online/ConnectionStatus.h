#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "backend/client/BackendError.h"
#include "engine/core/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/VersionCheck.h"
#include "game/foundation/EssentialSingleton.h"
#include "game/online/json/ScriptReplies.h"
#include "services/WebRequest.h"

namespace engine {
class GameObject;
class Text;
}

// The blocking screens of the connection monitor; the value indexes ConnectionStatus::screens.
enum class CSSreen { NewVersion = 0, NotConnected = 1, UnderMaintenance = 2, DebugPopup = 3, OtherLogin = 4,
                     AccountExist = 5, Banned = 6 };

// The persistent connection monitor: polls the backend's status page, freezes play while
// offline, restarts the game when the connection stays lost or after a long absence, and owns
// the full-screen blocking screens.
class ConnectionStatus : public EssentialSingleton<ConnectionStatus> {
 public:
  static constexpr int kScreenCount = 7;
  static constexpr int maxAttempt = 20;
  static constexpr float kTimeOutSeconds = 21600.f;  // six hours in the background

  // The status hosts, each ending in "/" (a setting: the program names its backend).
  static inline std::vector<std::string> statusHosts;
  // The support address of the fatal-error text (a setting).
  static inline std::string supportEmail = "support@ferrovane.com";

  engine::Ref<engine::GameObject> overlayCanvas;
  std::array<engine::Ref<engine::GameObject>, kScreenCount> screens;
  engine::Ref<engine::Text> debugText;
  bool versionCheckOverride = false;
  // Type names of the persistent services a restart destroys (see KnownService).
  std::vector<std::string> classesToRemove;

  int attempt = 0;
  bool newVersionExist = false;
  int currentHost = 0;
  std::vector<std::string> hosts;
  bool freeze = false;
  bool started = false;

  static inline bool connected = false;
  static inline float pauseTime = 0.f;
  static inline bool paused = false;

  ConnectionStatus();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pause) override;

  void Restart();
  void ShowScreen(CSSreen screen, bool forceFreeze);
  void HideAll(bool force);
  bool CheckNewVersion(const BackendVersion& backendVersion);
  // The login flows' debug hook: shows nothing.
  void ShowDebugPopup(const std::string& text);
  // The debug screen with a message of its own (the profile that cannot be loaded).
  void ShowDebugMessage(const std::string& text);
  void ShowNonProgressionError(int code, bool freeze);
  void DefaultBackendErrorHandler(const backend::BackendError& error);
  // The account-exists screen offering `inf`, once the profile is loaded (nothing while a screen
  // is fixed).
  void ShowOtherAccount(const Ferrovane::Json::PlayerInfoSmall& inf);
  static bool TimeOut();

  // Buttons of the blocking screens.
  void OnClickStore();
  void OnClickNoSpace();
  void OnClickOtherLogin();

  // The screen shown, if the overlay is up.
  bool IsShown(CSSreen screen) const;
  // The wait after a failed check: (attempt + 1) × 0.5 s within [0.5, 30].
  static float RetryWait(int attempt);

 protected:
  void DestroyBehaviour() override;

 private:
  engine::Task<void> ShowOtherAccountWhenLoaded();
  engine::Routine PollLoop();
  engine::Routine StatusCheck();
  // One GET of a page of the current status host with the cache-busting query; on a network or
  // HTTP error the next host is tried at once, and after the last one `reply` stays in error.
  engine::Routine Fetch(const std::string& page, services::WebResponse& reply);
  void CountFailure();
  void StartPolling();
  std::string RandomQuery();

  std::mt19937 random_;
};
