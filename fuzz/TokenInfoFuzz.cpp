// The identity-token check's reply through GameServicesMgr::CheckTokenInfo: the checked user id,
// or a SignInError; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/online/GameServicesMgr.h"

namespace {

constexpr const char* kAudience = "vantorra-client";
// A fixed time instead of the clock makes an input give the same result on every run.
constexpr std::int64_t kNow = 2000000000;

// A SignInError becomes an empty result, and another standard exception fails the run with its
// message. Handlers are tried in order, so the specific one has to stay first.
std::optional<std::string> Check(const std::string& body, const std::string& audience, std::int64_t now) {
  try {
    return GameServicesMgr::CheckTokenInfo(body, audience, now);
  } catch (const GameServicesMgr::SignInError&) {
    return std::nullopt;
  } catch (const std::exception& e) {
    fuzz::Require(false, std::string("the token check let escape: ") + e.what());
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string body = fuzz::Text(data, size);
  const std::optional<std::string> user = Check(body, kAudience, kNow);
  if (!user) return 0;
  fuzz::Require(!user->empty(), "a token check named an empty user");
  // The same body is checked twice more with one argument changed each time, first the audience,
  // then the time. Both must now refuse it, which shows that each argument really decides.
  fuzz::Require(!Check(body, std::string(kAudience) + "-other", kNow), "a token of another client was taken");
  fuzz::Require(!Check(body, kAudience, std::numeric_limits<std::int64_t>::max()), "a token that never expires was taken");
  return 0;
}
