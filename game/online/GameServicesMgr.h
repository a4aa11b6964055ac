#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/online/json/TokenValidation.h"
#include "game/ui/popups/UISignInDialog.h"

// The persistent game-services sign-in: signs the player in on the platform, proves the user id
// by checking the ID token at the token-info service, and keeps a fresh server auth code for the
// backend's game-services login and link. A check every 10 s clears the session data when the
// platform has signed the player out meanwhile.
class GameServicesMgr : public engine::Behaviour {
 public:
  using TokenValidation = Ferrovane::Json::TokenValidation;

  // A refused sign-in step; what() says why.
  class SignInError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr const char* KeySG = "GameServices3";
  static constexpr float kDetectLogoutPeriod = 10.f;
  // The token-info service's base address (a setting: the backend's address here).
  static inline std::string tokenInfoUrl;
  // The client id the ID tokens must be issued to.
  static inline std::string clientId = "vantorra-client";

  static GameServicesMgr* Instance() { return instance_.get(); }
  static inline std::optional<std::string> userId;
  static inline std::optional<std::string> loginKey;

  bool debug = false;
  // The platform's sign-in dialog (made by the start scene beside this service).
  engine::Ref<UISignInDialog> signInDialog;

  void Awake() override;
  void OnDestroy() override;

  // The platform's local user is signed in.
  static bool IsConnected();

  // Sign-in, user id, server auth code, then the profile session links or offers the account.
  engine::Task<void> Login();
  // Signs out and clears the session data (nothing when signed out).
  void Logout();
  engine::Task<void> GetUserId();
  engine::Task<void> GetToken();
  engine::Task<void> LoginInternal();
  void DetectLogout();
  void TryToAutoLogin() {}
  static bool ValidateGameCenterID(const std::string& id);

  // Clears the user id and the server auth code and stores the sign-in flag 0.
  static void ForgetSession();
  // The checked identity's user id from a token-info reply: refused (SignInError) when the reply
  // does not parse, carries an error_description, is issued to another client, has expired by
  // `nowSeconds` or names no user.
  static std::string CheckTokenInfo(const std::string& body, const std::string& audience, std::int64_t nowSeconds);

  // Back to the state at start-up (tests).
  static void ResetForTests();

 private:
  void Log(const std::string& text) const;
  static void StoreFlag(int value);

  static inline engine::Ref<GameServicesMgr> instance_;
};
