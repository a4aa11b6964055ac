#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace backend::server {

// A client call's body as text, refused (ApiError, "InvalidRequest") before anything is built from
// it when it is too large, nests too deep or is no JSON object. Every client route parses through
// here, so nothing recursive ever meets a hostile depth.
class RequestBody {
 public:
  static constexpr std::size_t kMaxBytes = 1 << 20;
  static constexpr int kMaxDepth = 32;

  static nlohmann::ordered_json Parse(std::string_view text);
  // The deepest nesting of arrays and objects outside strings (an unbalanced text counts as read).
  static int Depth(std::string_view text);
};

}  // namespace backend::server
