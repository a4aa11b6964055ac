/*
 * Reads typed fields out of a JSON object and throws an ApiError with the reader's own code when
 * one does not fit. All lookups go through Find, which treats a null like a missing field.
 * Required reads add Require on top; optional ones ask Has first, so a field that is present but
 * of the wrong type still fails rather than counting as absent.
 */
#include "backend/server/FieldReader.h"

#include <limits>

#include "backend/server/ApiError.h"

namespace backend::server {

FieldReader::FieldReader(const nlohmann::ordered_json& object, ErrorCode onError) : object_(object), onError_(onError) {
  // Checked once here, so that the lookups can rely on having an object.
  if (!object_.is_object()) throw ApiError(onError_, "expected a JSON object");
}

const nlohmann::ordered_json* FieldReader::Find(std::string_view key) const {
  const auto it = object_.find(key);
  return it == object_.end() || it->is_null() ? nullptr : &*it;
}

const nlohmann::ordered_json& FieldReader::Require(std::string_view key) const {
  const auto* value = Find(key);
  // Fail always throws, so the dereference below never sees a null pointer.
  if (!value) Fail(key, "present");
  return *value;
}

void FieldReader::Fail(std::string_view key, std::string_view expected) const {
  throw ApiError(onError_, "field '" + std::string(key) + "' must be " + std::string(expected));
}

bool FieldReader::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string FieldReader::Text(std::string_view key, std::size_t maxLength) const {
  const auto& value = Require(key);
  if (!value.is_string()) Fail(key, "a text");
  const auto& text = value.get_ref<const std::string&>();
  // The limit counts bytes, not characters: in UTF-8 an "é" takes two.
  if (text.size() > maxLength) Fail(key, "at most " + std::to_string(maxLength) + " bytes long");
  return text;
}

std::string FieldReader::Id(std::string_view key, std::size_t maxLength) const {
  std::string text = Text(key, maxLength);
  if (text.empty()) Fail(key, "a non-empty text");
  return text;
}

// An empty text that is present comes back as a value; only a missing or null field gives nullopt.
std::optional<std::string> FieldReader::OptionalText(std::string_view key, std::size_t maxLength) const {
  if (!Has(key)) return std::nullopt;
  return Text(key, maxLength);
}

std::int32_t FieldReader::Int(std::string_view key) const {
  const std::int64_t value = Long(key);
  // Checked before narrowing, so 2147483648 is refused instead of wrapping to a negative number.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    Fail(key, "a 32-bit integer");
  }
  return static_cast<std::int32_t>(value);
}

std::int64_t FieldReader::Long(std::string_view key) const {
  const auto& value = Require(key);
  // The JSON library keeps parsed non-negative integers as unsigned, so they get a check of their
  // own: anything above 9223372036854775807 would not fit the signed result.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      Fail(key, "a 64-bit integer");
    }
    return static_cast<std::int64_t>(value.get<std::uint64_t>());
  }
  // What remains is negative or no integer at all; 3.0 is refused too, being a floating-point
  // value.
  if (!value.is_number_integer()) Fail(key, "an integer");
  return value.get<std::int64_t>();
}

std::optional<std::int64_t> FieldReader::OptionalLong(std::string_view key) const {
  if (!Has(key)) return std::nullopt;
  return Long(key);
}

bool FieldReader::Bool(std::string_view key) const {
  const auto& value = Require(key);
  if (!value.is_boolean()) Fail(key, "true or false");
  return value.get<bool>();
}

// The fallback covers only a missing or null field; a text such as "yes" still fails.
bool FieldReader::Flag(std::string_view key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }

std::vector<std::string> FieldReader::TextList(std::string_view key, std::size_t maxCount) const {
  return List(key, maxCount, false);
}

std::vector<std::string> FieldReader::TextOrNullList(std::string_view key, std::size_t maxCount) const {
  return List(key, maxCount, true);
}

std::vector<std::string> FieldReader::List(std::string_view key, std::size_t maxCount, bool nullAsEmpty) const {
  const auto& value = Require(key);
  // The count is checked before any text is copied.
  if (!value.is_array() || value.size() > maxCount) {
    Fail(key, "a list of at most " + std::to_string(maxCount) + " texts");
  }
  std::vector<std::string> texts;
  for (const auto& item : value) {
    if (nullAsEmpty && item.is_null()) {
      // A null keeps its place as an empty text, so positions still match the request: ["a", null,
      // "b"] gives {"a", "", "b"}.
      texts.emplace_back();
      continue;
    }
    // One bad or overlong item fails the whole list; no partial list is returned.
    if (!item.is_string() || item.get_ref<const std::string&>().size() > kMaxText) Fail(key, "a list of texts");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// Unlike the required reads, a missing or null field gives an empty object, so an event sent
// without a body is stored as {}.
nlohmann::ordered_json FieldReader::Object(std::string_view key) const {
  const auto* value = Find(key);
  if (!value) return nlohmann::ordered_json::object();
  if (!value->is_object()) Fail(key, "an object");
  return *value;
}

}  // namespace backend::server
