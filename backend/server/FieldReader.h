#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/ErrorCode.h"

namespace backend::server {

// Typed reads of a JSON object from a client (a request body, a script's argument map). A missing
// or wrong-typed field throws ApiError with the reader's error code, naming the field.
class FieldReader {
 public:
  static constexpr std::size_t kMaxText = 4096;

  FieldReader(const nlohmann::ordered_json& object, ErrorCode onError);

  bool Has(std::string_view key) const;
  std::string Text(std::string_view key, std::size_t maxLength = kMaxText) const;
  // A text that may not be empty.
  std::string Id(std::string_view key, std::size_t maxLength = 128) const;
  std::optional<std::string> OptionalText(std::string_view key, std::size_t maxLength = kMaxText) const;
  std::int32_t Int(std::string_view key) const;
  std::int64_t Long(std::string_view key) const;
  std::optional<std::int64_t> OptionalLong(std::string_view key) const;
  bool Bool(std::string_view key) const;
  bool Flag(std::string_view key, bool fallback) const;
  std::vector<std::string> TextList(std::string_view key, std::size_t maxCount = 100) const;
  // The same, with null entries read as empty texts.
  std::vector<std::string> TextOrNullList(std::string_view key, std::size_t maxCount = 100) const;
  // A nested object, or an empty one when the key is absent or null.
  nlohmann::ordered_json Object(std::string_view key) const;

  const nlohmann::ordered_json& raw() const { return object_; }

 private:
  const nlohmann::ordered_json* Find(std::string_view key) const;
  const nlohmann::ordered_json& Require(std::string_view key) const;
  std::vector<std::string> List(std::string_view key, std::size_t maxCount, bool nullAsEmpty) const;
  [[noreturn]] void Fail(std::string_view key, std::string_view expected) const;

  const nlohmann::ordered_json& object_;
  ErrorCode onError_;
};

}  // namespace backend::server
