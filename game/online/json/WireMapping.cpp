/*
 * Implements the strict leaf readers behind the record mapping, along with the object and array
 * checks and the text parser. A leaf throws WireError with an empty path, and the templates in the
 * header add member names and indexes while the error travels outwards. Each reader assigns its
 * output only after its checks pass.
 */
#include "game/online/json/WireMapping.h"

#include <cmath>
#include <limits>

namespace Ferrovane::Json {
namespace {

[[noreturn]] void Mismatch(std::string_view expected, const nlohmann::json& value) {
  throw WireError("", "expected " + std::string(expected) + ", got " + value.type_name());
}

[[noreturn]] void OutOfRange(std::string_view expected, const nlohmann::json& value) {
  throw WireError("", "number " + value.dump() + " is out of range for " + std::string(expected));
}

// Accepts integral JSON numbers (also written as 5.0) that fit Int; nothing is truncated or wrapped.
template <class Int>
Int ReadInteger(const nlohmann::json& value, std::string_view expected) {
  using Limits = std::numeric_limits<Int>;
  // This test must come first, because is_number_integer is also true for unsigned values, and
  // reading one above the signed 64-bit maximum as signed would wrap.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(Limits::max())) {
      OutOfRange(expected, value);
    }
    return static_cast<Int>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < Limits::min() || number > Limits::max()) {
      OutOfRange(expected, value);
    }
    return static_cast<Int>(number);
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // Infinity and NaN are left to the range check below, so they aren't reported as fractions.
    if (std::trunc(number) != number && std::isfinite(number)) {
      throw WireError("", "expected " + std::string(expected) + ", got the fraction " + value.dump());
    }
    // The limits are powers of two, so both bounds are exact doubles.
    const double lowest = static_cast<double>(Limits::min());
    // The upper bound is exclusive: for int it is 2147483648, one above the maximum. Converting
    // the 64-bit maximum to double would round it up to 2^63 and admit a value that doesn't fit.
    // The negated form also rejects NaN, for which every comparison is false.
    if (!(number >= lowest && number < -lowest)) {
      OutOfRange(expected, value);
    }
    return static_cast<Int>(number);
  }
  Mismatch(expected, value);
}

}  // namespace

void ReadValue(const nlohmann::json& value, int& out) {
  out = ReadInteger<int>(value, "a 32-bit integer");
}

void ReadValue(const nlohmann::json& value, std::int64_t& out) {
  out = ReadInteger<std::int64_t>(value, "a 64-bit integer");
}

void ReadValue(const nlohmann::json& value, float& out) {
  if (!value.is_number()) {
    Mismatch("a number", value);
  }
  const double number = value.get<double>();
  // Checked before the cast, since converting a double beyond float's range is undefined.
  // Precision may still be lost: 0.1 becomes the nearest float.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    OutOfRange("a float", value);
  }
  out = static_cast<float>(number);
}

void ReadValue(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) {
    Mismatch("true or false", value);
  }
  out = value.get<bool>();
}

void ReadValue(const nlohmann::json& value, std::string& out) {
  if (!value.is_string()) {
    Mismatch("a string", value);
  }
  out = value.get_ref<const std::string&>();
}

void ReadValue(const nlohmann::json& value, NullableText& out) {
  // Null elements of an array arrive here, while MemberReader::Read skips null members before
  // calling ReadValue.
  if (value.is_null()) {
    out.reset();
    return;
  }
  if (!value.is_string()) {
    Mismatch("a string or null", value);
  }
  out = value.get_ref<const std::string&>();
}

void RequireArray(const nlohmann::json& value) {
  if (!value.is_array()) {
    Mismatch("an array", value);
  }
}

// Only a reference is kept, so the JSON object must outlive the reader.
MemberReader::MemberReader(const nlohmann::json& object) : object_(object) {
  if (!object.is_object()) {
    Mismatch("an object", object);
  }
}

nlohmann::json ParseText(std::string_view text, std::string_view recordName) {
  // Not only parse_error: a number beyond a double's range (1e400) is an out_of_range.
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    // The record name is the whole path here, as parsing fails before FromJson could add it.
    throw WireError(std::string(recordName), std::string("not valid JSON (") + error.what() + ")");
  }
}

}  // namespace Ferrovane::Json
