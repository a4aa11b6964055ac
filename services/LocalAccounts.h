#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The local game-services accounts file: {"accounts": ["<user id>", ...]}, each id 1 to 64
// letters, digits, '-' or '_'.
class LocalAccounts {
 public:
  // Exactly `count` well-formed ids; null with `error` set otherwise.
  static std::optional<std::vector<std::string>> Parse(std::string_view text, int count, std::string& error);
  static std::string Write(const std::vector<std::string>& accounts);
};

}  // namespace services
