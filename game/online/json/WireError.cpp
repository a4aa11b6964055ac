/*
 * Builds the error's text and lets its path grow from the inside out, as each enclosing reader
 * catches the error and throws the result of Within.
 */
#include "game/online/json/WireError.h"

#include <utility>

namespace Ferrovane::Json {
namespace {

std::string Describe(const std::string& path, const std::string& reason) {
  return path.empty() ? reason : path + ": " + reason;
}

}  // namespace

WireError::WireError(std::string path, std::string reason)
    : std::runtime_error(Describe(path, reason)), path_(std::move(path)), reason_(std::move(reason)) {}

WireError WireError::Within(std::string_view outer) const {
  std::string joined(outer);
  if (!path_.empty()) {
    // An index attaches directly: "newItems" around "[2].rarity" gives "newItems[2].rarity".
    if (path_.front() != '[') {
      joined += '.';
    }
    joined += path_;
  }
  return WireError(std::move(joined), reason_);
}

}  // namespace Ferrovane::Json
