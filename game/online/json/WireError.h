#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Ferrovane::Json {

// Thrown when JSON text does not parse or does not fit a wire record. `path` names the offending
// value from the record down ("GameOverResponse.newItems[2].rarity"); what() reads "path: reason".
class WireError : public std::runtime_error {
 public:
  WireError(std::string path, std::string reason);

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

  // The same error seen from the enclosing value: `outer` is a member name or "[index]".
  WireError Within(std::string_view outer) const;

 private:
  std::string path_;
  std::string reason_;
};

}  // namespace Ferrovane::Json
