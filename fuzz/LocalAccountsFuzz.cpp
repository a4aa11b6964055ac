// The local game-services accounts file through services::LocalAccounts::Parse, for each count of
// accounts asked: that many well-formed, distinct ids, or a refusal that says why.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "services/LocalAccounts.h"

namespace {

// The harness's own statement of the id rule: 1 to 64 ASCII letters, digits, '-' or '_',
// independent of the locale.
bool WellFormed(const std::string& id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string text = fuzz::Text(data, size);
  for (int count : {-1, 0, 1, 2, 3}) {
    // Fresh for each count, so a reason left from the previous round can't pass for this one's.
    std::string error;
    const std::optional<std::vector<std::string>> accounts = services::LocalAccounts::Parse(text, count, error);
    if (!accounts) {
      fuzz::Require(!error.empty(), "a refused accounts file gives no reason");
      continue;
    }
    // Also means -1 must be refused: cast to size_t it becomes the largest value, which no list's
    // size can match.
    fuzz::Require(accounts->size() == static_cast<std::size_t>(count), "an accounts file of another count was taken");
    fuzz::Require(std::all_of(accounts->begin(), accounts->end(), WellFormed), "a malformed account id was taken");
    // A set drops repeats: "a", "a" leaves one entry against two.
    fuzz::Require(std::set<std::string>(accounts->begin(), accounts->end()).size() == accounts->size(),
                  "an account id listed twice was taken");
    std::string again;
    // Compares optionals, so a refusal of the written text fails the check just as a changed list
    // does.
    fuzz::Require(services::LocalAccounts::Parse(services::LocalAccounts::Write(*accounts), count, again) == accounts,
                  "a written accounts file reads back otherwise");
  }
  return 0;
}
