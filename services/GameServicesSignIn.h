#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace services {

// The platform's game-services sign-in on this machine. Two local accounts, each a random user id
// kept in <data folder>/game-services.json (the second one lets a player try switching accounts);
// signing in asks a dialog which one to use, or follows a scripted outcome in tests. While signed
// in it hands out ID tokens (checked by the local backend's token page) and one-time server auth
// codes (accepted by the backend's logins and links), both signed with the backend's identity key.
// Main thread only.
class GameServicesSignIn {
 public:
  static constexpr int kAccountCount = 2;
  static constexpr std::int64_t kTokenLifetimeSeconds = 3600;
  static constexpr const char* kIssuer = "local-sign-in";
  // The client id the tokens are issued to (their audience).
  static constexpr const char* kClientId = "vantorra-client";

  // What the dialog answers: the index of the chosen account, or kCancel.
  static constexpr int kCancel = -1;
  // Shows the sign-in dialog with the accounts' user ids and calls `choose` once with the answer.
  using Dialog = std::function<void(const std::vector<std::string>& accounts, std::function<void(int)> choose)>;

  // The folder of the backend's identity key (default <data folder>/backend, where the game's
  // local backend keeps it).
  static void SetKeyFolder(std::filesystem::path folder);
  // Seconds since 1970 for the tokens' issue and expiry times (default: the system clock).
  static void SetClock(std::function<std::int64_t()> seconds);
  static void SetDialog(Dialog dialog);
  // The answer of the next sign-in, in place of the dialog (tests, scripted runs).
  static void ScriptNextSignIn(int choice);

  // The local accounts' user ids, made and stored on first use. A file that does not parse is
  // moved aside (logged) and new accounts are made.
  static std::vector<std::string> Accounts();

  // Asks which account to sign in with; true once signed in. Already signed in: true.
  static engine::Task<bool> Authenticate();
  static bool IsAuthenticated() { return signedIn_.has_value(); }
  // The signed-in account's user id; empty when signed out.
  static std::string UserId();
  // A fresh ID token of the signed-in account; empty when signed out or without a key (logged).
  static std::string IdToken();
  // A fresh server auth code (re-authenticating the signed-in account); empty when signed out.
  static engine::Task<std::string> RequestServerAuthCode();
  static void SignOut();
  // The platform ends the session by itself (another app signed out, the account was removed).
  static void PlatformSignOut() { SignOut(); }

  static std::filesystem::path File();
  static void ResetForTests();

 private:
  static std::string Mint(const std::string& use);
  static void Choose(int choice, std::function<void(bool)> done);

  static inline std::optional<int> signedIn_;
  static inline std::optional<std::filesystem::path> keyFolder_;
  static inline std::function<std::int64_t()> clock_;
  static inline Dialog dialog_;
  static inline std::deque<int> scripted_;
};

}  // namespace services
