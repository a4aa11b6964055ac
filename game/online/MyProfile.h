#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/client/AccountRecords.h"
#include "engine/core/Task.h"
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
};
