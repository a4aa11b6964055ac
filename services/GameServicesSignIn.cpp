/*
 * Keeps the local sign-in state and mints tokens for the chosen account. Authenticate gets a
 * choice from a scripted answer or the dialog, and Choose turns it into signedIn_, an index into
 * the stored accounts. UserId and Mint depend on that index and return empty text without it. The
 * key folder, clock and dialog can be replaced, and ResetForTests clears them together with the
 * session but leaves the account file alone.
 */
#include "services/GameServicesSignIn.h"

#include <openssl/rand.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "backend/Codec.h"
#include "backend/IdentityToken.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TaskCompletionSource.h"
#include "services/AtomicFile.h"
#include "services/LocalAccounts.h"

namespace services {

namespace {

namespace fs = std::filesystem;

// An id is "g" followed by 10 random bytes in hex, so 21 characters.
std::string NewUserId() {
  unsigned char bytes[10];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("RAND_bytes failed");
  return "g" + backend::Codec::Hex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

std::int64_t SystemSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

fs::path GameServicesSignIn::File() { return engine::Application::persistentDataPath() / "game-services.json"; }

void GameServicesSignIn::SetKeyFolder(fs::path folder) { keyFolder_ = std::move(folder); }
void GameServicesSignIn::SetClock(std::function<std::int64_t()> seconds) { clock_ = std::move(seconds); }
void GameServicesSignIn::SetDialog(Dialog dialog) { dialog_ = std::move(dialog); }
void GameServicesSignIn::ScriptNextSignIn(int choice) { scripted_.push_back(choice); }

void GameServicesSignIn::ResetForTests() {
  signedIn_.reset();
  keyFolder_.reset();
  clock_ = nullptr;
  dialog_ = nullptr;
  scripted_.clear();
}

std::vector<std::string> GameServicesSignIn::Accounts() {
  const fs::path file = File();
  if (const std::optional<std::string> text = AtomicFile::Read(file)) {
    std::string error;
    if (auto accounts = LocalAccounts::Parse(*text, kAccountCount, error)) return *accounts;
    // The unusable file is moved away before the new accounts are written under the same name.
    AtomicFile::MoveAside(file, "GameServicesSignIn", "holds no accounts (" + error + ")");
  }
  std::vector<std::string> accounts;
  for (int i = 0; i < kAccountCount; ++i) accounts.push_back(NewUserId());
  std::string error;
  if (!AtomicFile::Write(file, LocalAccounts::Write(accounts), error)) {
    // A failed write is logged, and the caller still gets the ids just made.
    engine::Debug::LogError("GameServicesSignIn: could not write " + file.string() + " (" + error + ")");
  }
  return accounts;
}

void GameServicesSignIn::Choose(int choice, std::function<void(bool)> done) {
  // Only 0 and 1 sign in. Every other answer, kCancel included, clears the session and reports
  // false.
  if (choice >= 0 && choice < kAccountCount) {
    signedIn_ = choice;
  } else {
    signedIn_.reset();
  }
  done(signedIn_.has_value());
}

engine::Task<bool> GameServicesSignIn::Authenticate() {
  if (IsAuthenticated()) return engine::Task<bool>::FromResult(true);
  engine::TaskCompletionSource<bool> source;
  // The callback holds a copy of the completion source, so it can still complete the returned task
  // after this function has ended.
  auto done = [source](bool ok) mutable { source.TrySetResult(ok); };
  if (!scripted_.empty()) {
    const int choice = scripted_.front();
    scripted_.pop_front();
    // Posted rather than called directly, so a scripted answer arrives after the caller has its
    // task, much as a dialog's would. Scripted answers are used up in order and go before the
    // dialog.
    engine::MainThreadQueue::Post([choice, done] { Choose(choice, done); });
  } else if (dialog_) {
    dialog_(Accounts(), [done](int choice) { Choose(choice, done); });
  } else {
    engine::Debug::LogError("GameServicesSignIn: there is no sign-in dialog");
    engine::MainThreadQueue::Post([done]() mutable { done(false); });
  }
  return source.task();
}

std::string GameServicesSignIn::UserId() {
  if (!signedIn_) return {};
  // The session stores only the index, so the id is read from the account file on each call.
  const auto accounts = Accounts();
  return accounts[static_cast<std::size_t>(*signedIn_)];
}

std::string GameServicesSignIn::Mint(const std::string& use) {
  if (!signedIn_) return {};
  std::string error;
  const fs::path folder = keyFolder_.value_or(engine::Application::persistentDataPath() / "backend");
  const auto key = backend::IdentityToken::OpenKey(folder, error);
  if (!key) {
    engine::Debug::LogError("GameServicesSignIn: no identity key (" + error + ")");
    return {};
  }
  const std::int64_t now = clock_ ? clock_() : SystemSeconds();
  // Issue and expiry come from the same clock reading: issued at 1000, a token expires at 4600.
  // The use string is what sets an ID token apart from a server auth code.
  return backend::IdentityToken::Mint(*key, {kIssuer, UserId(), kClientId, now, now + kTokenLifetimeSeconds, use});
}

std::string GameServicesSignIn::IdToken() { return Mint(std::string(backend::IdentityToken::kIdToken)); }

engine::Task<std::string> GameServicesSignIn::RequestServerAuthCode() {
  engine::TaskCompletionSource<std::string> source;
  // The code is minted when the queue runs this, not when it is requested, so signing out in
  // between yields an empty string.
  engine::MainThreadQueue::Post(
      [source]() mutable { source.TrySetResult(Mint(std::string(backend::IdentityToken::kServerAuthCode))); });
  return source.task();
}

void GameServicesSignIn::SignOut() { signedIn_.reset(); }

}  // namespace services
