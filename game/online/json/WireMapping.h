#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/online/json/WireError.h"

// Mapping between JSON and the wire records: the JSON key of a member is its name. A key that is
// absent or null leaves the member at its zero value, unknown keys are ignored, and a value of the
// wrong kind (a string for a number, a fraction or an out-of-range number for an integer, an
// object for an array...) throws WireError instead of being coerced.
//
// Callers parse with Parse<T>(text) or FromJson<T>(json) and catch WireError (a
// std::runtime_error) to log the failure; no other exception leaves these functions.

namespace Ferrovane::Json {

// A text that may be JSON null; null is kept and written back (an empty equipment slot). As a
// member, an absent key and null both read as no value, and no value writes no key.
using NullableText = std::optional<std::string>;

// Every record declared with FERROVANE_JSON_RECORD.
template <class T>
concept WireRecord = requires(const T* record) { RecordName(record); };

void ReadValue(const nlohmann::json& value, int& out);
void ReadValue(const nlohmann::json& value, std::int64_t& out);
void ReadValue(const nlohmann::json& value, float& out);
void ReadValue(const nlohmann::json& value, bool& out);
void ReadValue(const nlohmann::json& value, std::string& out);
void ReadValue(const nlohmann::json& value, NullableText& out);

template <WireRecord T>
void ReadValue(const nlohmann::json& value, T& out) {
  from_json(value, out);
}

void RequireArray(const nlohmann::json& value);

template <class T>
void ReadValue(const nlohmann::json& value, std::vector<T>& out) {
  RequireArray(value);
  std::vector<T> elements;
  elements.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    T element{};
    try {
      ReadValue(value[i], element);
    } catch (const WireError& error) {
      throw error.Within("[" + std::to_string(i) + "]");
    }
    elements.push_back(std::move(element));
  }
  out = std::move(elements);
}

inline nlohmann::json WriteValue(const NullableText& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

template <class T>
nlohmann::json WriteValue(const T& value) {
  return nlohmann::json(value);
}

template <class T>
nlohmann::json WriteValue(const std::vector<T>& values) {
  nlohmann::json array = nlohmann::json::array();
  for (const T& value : values) {
    array.push_back(WriteValue(value));
  }
  return array;
}

// Reads the members of one JSON object.
class MemberReader {
 public:
  explicit MemberReader(const nlohmann::json& object);

  template <class T>
  void Read(const char* key, T& member) const {
    const auto found = object_.find(key);
    if (found == object_.end() || found->is_null()) {
      return;
    }
    try {
      ReadValue(*found, member);
    } catch (const WireError& error) {
      throw error.Within(key);
    }
  }

 private:
  const nlohmann::json& object_;
};

// Writes the members of one JSON object.
class MemberWriter {
 public:
  explicit MemberWriter(nlohmann::json& object) : object_(object) { object_ = nlohmann::json::object(); }

  template <class T>
  void Write(const char* key, const T& member) {
    object_[key] = WriteValue(member);
  }

  void Write(const char* key, const NullableText& member) {
    if (member) {
      object_[key] = *member;
    }
  }

 private:
  nlohmann::json& object_;
};

template <WireRecord T>
T FromJson(const nlohmann::json& value) {
  T record{};
  try {
    from_json(value, record);
  } catch (const WireError& error) {
    throw error.Within(RecordName(static_cast<const T*>(nullptr)));
  }
  return record;
}

nlohmann::json ParseText(std::string_view text, std::string_view recordName);

template <WireRecord T>
T Parse(std::string_view text) {
  return FromJson<T>(ParseText(text, RecordName(static_cast<const T*>(nullptr))));
}

template <WireRecord T>
nlohmann::json ToJson(const T& record) {
  nlohmann::json value;
  to_json(value, record);
  return value;
}

}  // namespace Ferrovane::Json

#define FERROVANE_JSON_READ_MEMBER(member) reader.Read(#member, parsed.member);
#define FERROVANE_JSON_WRITE_MEMBER(member) writer.Write(#member, record.member);

// Declares the JSON mapping of a record; list every member, in order. Use it in the record's
// namespace, after the record.
#define FERROVANE_JSON_RECORD(Type, ...)                                                 \
  inline constexpr std::string_view RecordName(const Type*) { return #Type; }           \
  inline void from_json(const nlohmann::json& value, Type& record) {                    \
    const ::Ferrovane::Json::MemberReader reader(value);                                \
    Type parsed{};                                                                      \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(FERROVANE_JSON_READ_MEMBER, __VA_ARGS__))  \
    record = std::move(parsed);                                                         \
  }                                                                                     \
  inline void to_json(nlohmann::json& value, const Type& record) {                      \
    ::Ferrovane::Json::MemberWriter writer(value);                                      \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(FERROVANE_JSON_WRITE_MEMBER, __VA_ARGS__)) \
  }
