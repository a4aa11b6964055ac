/*
 * Turns request text into a JSON object or throws InvalidRequest. Size is checked first, then a
 * flat scan measures the nesting, and the parser runs last.
 */
#include "backend/server/RequestBody.h"

#include <algorithm>

#include "backend/server/ApiError.h"

namespace backend::server {

int RequestBody::Depth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" inside a string does not end it and brackets after it
        // stay uncounted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // For [{"a":[1]}] the depth climbs to 3; 32 levels pass Parse and 33 are refused.
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

nlohmann::ordered_json RequestBody::Parse(std::string_view text) {
  if (text.size() > kMaxBytes) throw ApiError(ErrorCode::InvalidRequest, "the request body is too large");
  if (Depth(text) > kMaxDepth) throw ApiError(ErrorCode::InvalidRequest, "the request body nests too deep");
  nlohmann::ordered_json body = nlohmann::ordered_json::parse(text, nullptr, false);
  if (body.is_discarded()) throw ApiError(ErrorCode::InvalidRequest, "the request body is not JSON");
  if (!body.is_object()) throw ApiError(ErrorCode::InvalidRequest, "expected a JSON object");
  return body;
}

}  // namespace backend::server
