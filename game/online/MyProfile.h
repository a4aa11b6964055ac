#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/client/AccountRecords.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "game/data/GameSecurity.h"
#include "game/online/BackendUtils.h"
#include "game/foundation/EssentialSingleton.h"
#include "game/online/LoginType.h"

// The persistent owner of the backend session: waits for the connection, logs the device in,
// keeps the session ticket every script call carries, reads the account's linked identities and
// loads the profile. On a login failure other than a ban it logs in again.
class MyProfile : public EssentialSingleton<MyProfile> {
 public:
  // The title id passed to the backend client (a setting).
  static inline std::string titleId = "vantorra";

  static inline LoginType loginType = LoginType::deviceId;
  static inline std::optional<std::string> customLinkId;
  static inline bool forcingSocialLogin = false;
  static inline bool restarting = false;
  static inline std::string sessionTicket;

  backend::CombinedInfoRequestParams initialInfoRequest;
  bool accountInfoReady = false;
  bool linkedToGameCenter = false;
  bool linkedToGooglePlus = false;
  int linkedAccountCount = 0;
  bool canLinkWithOther = false;
  std::int64_t creationTime = 0;
  bool newlyCreated = false;
  std::optional<std::string> socialId;

  MyProfile();

  void Awake() override;

  bool SocialLinked() const { return accountInfoReady && linkedToGooglePlus; }

  void StartLogin();
  // Logs in again by loginType when `force` is set, the client holds no session, or restarting.
  void Login(bool force);
  // This installation's device id.
  std::string GetDeviceId(int retryCount) const;

  // The waits of the profile load after failed attempt i (0-based): 500 ms × (i + 1) for the first
  // five, then 5 s more per attempt, capped at 30 s.
  static int ProfileRetryWait(int attempt);
  static constexpr const char* kProfileErrorText =
      "Cannot connect to your profile, please contact Ferrovane developers to get assistance";

  // Back to the state at start-up (tests).
  static void ResetForTests();

  // ---- Profile calls and the server clock (MyProfileCalls.cpp) ----

  // The stored setting that keeps a finished run whose "gameOver" has not been answered.
  static constexpr const char* kPendingGameOverKey = "pendingGameOver";
  // The stored settings a profile reset keeps (a paid, unvalidated purchase).
  static constexpr const char* kKeptOnReset = "pendingPurchases2";

  // The server clock, ms since 1970-01-01 UTC.
  static std::int64_t backendTimestamp();
  static void set_backendTimestamp(std::int64_t value);
  // Milliseconds to the next energy point, clamped to the int range; 10000 before the profile loads.
  static std::int32_t energyTimer();
  // The device's UTC time in ms since 1970-01-01.
  static std::int64_t GetTimeStamp();

  // True until the first profile load, then only while "getEnergy" is outstanding.
  bool updatingEnergy = true;
  std::optional<engine::CancellationTokenSource> pullInfoCancelToken;

  // The run's "gameOver" hook is this session's while it is enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Run when the profile has loaded: the energy refresh may start, and a finished run kept from
  // before is sent.
  void OnProfileLoaded();

  void StartPullInfo(bool poolNow);
  void UpdateEnergy();
  void EnterGame(bool loadGame);
  void GameOverCall();
  // Appends "hash": SHA-512 hex, `iterations` times, of every value in order, the run key, the run
  // time and the salt.
  static void AddHash(BackendUtils::Arguments& args, const GameSecurity& security);
  void OpenCrate(std::string crateType, int openCount, bool isAd);
  engine::Task<bool> ConvertHCtoSC(int missingAmount, bool animateGrant);
  void OnRewardedVideo(std::string type);
  void UpdateCurrencys(std::string product_id);
  engine::Task<void> RemoveProfile();
  void SetPlayerName(std::string s, std::string country);
  engine::Task<void> AddCurrency() { co_return; }

  // Whether a finished run waits to be sent again.
  static bool HasPendingGameOver();

  // --- Game services and link codes ---
  // Link this device's id, or the signed-in game-services account, to the current account; true
  // when linked.
  engine::Task<bool> LinkDeviceId(bool force);
  engine::Task<bool> LinkSocial(bool force);
  // The game-services sign-in has the user id and a server auth code.
  void OnSocialInfoReady();
  // Switches this device to the account the game-services identity belongs to.
  void ForceSocialLogin();
  // Looks up the account of the signed-in game-services identity and offers it.
  engine::Task<void> GetProfileFromSocialId();
  // Creates a one-time link code for the current account (up to ten codes tried).
  void GenerateCustomLink(std::function<void()> callback);
  engine::Task<void> CustomUnlink(std::string id);
  void UnlinkDeviceId() { (void)GetDeviceId(0); }
  static constexpr int kLinkCodeRange = 99'999'999;  // codes are 0 .. kLinkCodeRange - 1
  // A code drawn uniformly from a secure source, written with 8 digits.
  static std::string NewLinkCode();
  static std::string FormatLinkCode(int number);

 private:
  // How one login call ended, for its retry.
  struct LoginOutcome {
    bool done = false;      // applied, or a banned account
    bool applied = false;   // false with done: banned
    int code = 0;           // the backend's code when it refused (0 otherwise)
  };
  engine::Task<LoginOutcome> RunLogin(engine::Task<backend::LoginResult> call, bool linkCode);
  engine::Task<void> LoginSocial();
  engine::Task<void> LoginCustom();
  engine::Task<void> OnCustomLoginCallback(backend::AccountInfo info, backend::LoginResult result);
  // Back to the device-id login after a failed link-code step, the link code kept.
  engine::Task<void> FallBackToDevice();
  engine::Task<void> MakeLinkCodes(std::function<void()> callback);
  static bool IsLinkCodeResult(const backend::LoginResult& result);

 protected:
  void DestroyBehaviour() override;

 private:
  engine::Task<void> WaitAndLogin();
  engine::Task<void> LoginWithDeviceID(std::string id);
  engine::Task<void> RetryLogin();
  void OnLoginResult(const backend::LoginResult& result);
  void GetAccountInfo(const backend::AccountInfo& info);
  engine::Task<void> GetAllData(int login);

  // Counts logins, so a profile load left over from an earlier one stops retrying.
  int loginCount_ = 0;

  // ---- Profile calls (MyProfileCalls.cpp) ----
  engine::Task<void> RunUpdateEnergy();
  engine::Task<void> PullInfo(engine::CancellationToken token, bool poolNow);
  engine::Task<void> RunEnterGame(bool loadGame);
  engine::Task<void> RunGameOver();
  engine::Task<void> SendPendingGameOver();
  engine::Task<void> RunOpenCrate(std::string crateType, int openCount, bool isAd);
  engine::Task<void> RunOnRewardedVideo(std::string type);
  engine::Task<void> RunUpdateCurrencys();
  engine::Task<void> RunSetPlayerName(std::string s, std::string country);
  void ReloadProfile();
  // Leaves the menu for the run's first stage.
  void StartRun();
  // A kept run is being sent; "enterGame" waits for it.
  bool resendingGameOver_ = false;
};
