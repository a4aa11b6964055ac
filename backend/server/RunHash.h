#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace backend::server {

// The request hash of a run's end: the text forms of the argument values in the order sent (keys
// left out, "hash" itself skipped), then the run key, the run time and the salt, hashed with
// SHA-512 to lower-case hex `iterations` times.
class RunHash {
 public:
  static std::string Compute(const nlohmann::ordered_json& arguments, std::string_view key, std::int64_t time,
                             int iterations, std::string_view salt);
  static std::string Sha512Hex(std::string_view text);
};

}  // namespace backend::server
