/*
 * Implements the typed readers that DataJson::Read picks by field type. Each checks the value's
 * kind, works on a local and assigns the output last, so a throw leaves that output untouched.
 * Readers of compound values call Read or ReadValue again for their parts, which keeps the number
 * rules in one place and lets absent parts keep their old value.
 */
#include "game/data/DataJson.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "game/foundation/Utils.h"

namespace {

std::string Kind(const nlohmann::json& value) { return value.type_name(); }

void RequireObject(const nlohmann::json& value, const char* what) {
  if (!value.is_object()) throw DataJsonError(std::string(what) + " must be an object, not " + Kind(value));
}

// Expects the text without '#', which the Color reader strips first. The cast matters because
// isxdigit is undefined for negative char values.
bool IsHexColour(const std::string& text) {
  if (text.size() != 6 && text.size() != 8) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Follows Read's rule for absent and null keys, but goes through an int so the range is tested
// before narrowing; a bare cast would turn 300 into 44.
void ReadByte(const nlohmann::json& object, const char* key, std::uint8_t& channel) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  int number = 0;
  DataJson::ReadValue(*it, number);
  if (number < 0 || number > 255) throw DataJsonError(std::string(key) + ": " + std::to_string(number) + " is no byte");
  channel = static_cast<std::uint8_t>(number);
}

}  // namespace

nlohmann::json DataJson::ParseObject(std::string_view text) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw DataJsonError("not valid JSON");
  if (!json.is_object()) throw DataJsonError("not a JSON object");
  return json;
}

// Channels are written as whole numbers from 0 to 255, the form the Color32 reader takes back.
nlohmann::json DataJson::Write(engine::Color32 color) {
  return {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}};
}

nlohmann::json DataJson::Write(engine::Color color) {
  return {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}};
}

nlohmann::json DataJson::Write(engine::Vector2 vector) { return {{"x", vector.x}, {"y", vector.y}}; }

void DataJson::ReadValue(const nlohmann::json& value, int& out) {
  // A double holds every 32-bit int exactly, so one path serves all number kinds: 100.0 passes as
  // 100, 1.5 fails the trunc test and 3000000000 fails the range test.
  double number = 0.0;
  if (value.is_number_unsigned()) {
    number = static_cast<double>(value.get<std::uint64_t>());
  } else if (value.is_number()) {
    number = value.get<double>();  // whole numbers written as 100.0 are fine
  } else {
    throw DataJsonError("must be a whole number, not " + Kind(value));
  }
  // The finite test is needed as well, because infinity equals its own trunc.
  if (!std::isfinite(number) || number != std::trunc(number)) throw DataJsonError("must be a whole number, not " + value.dump());
  // Must come before the cast, since converting an out-of-range double to int is undefined.
  if (number < INT_MIN || number > INT_MAX) throw DataJsonError(value.dump() + " is out of the int range");
  out = static_cast<int>(number);
}

void DataJson::ReadValue(const nlohmann::json& value, float& out) {
  if (!value.is_number()) throw DataJsonError("must be a number, not " + Kind(value));
  const float number = value.get<float>();
  // Catches a number such as 1e39, which fits a double but becomes infinite as a float.
  if (!std::isfinite(number)) throw DataJsonError(value.dump() + " is out of the float range");
  out = number;
}

void DataJson::ReadValue(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) throw DataJsonError("must be true or false, not " + Kind(value));
  out = value.get<bool>();
}

void DataJson::ReadValue(const nlohmann::json& value, std::string& out) {
  if (!value.is_string()) throw DataJsonError("must be a text, not " + Kind(value));
  out = value.get<std::string>();
}

void DataJson::ReadValue(const nlohmann::json& value, engine::Vector2& out) {
  RequireObject(value, "a 2-vector");
  // Starts from the current value so a missing axis survives: (1, 2) read with {"x": 5} becomes
  // (5, 2).
  engine::Vector2 read = out;
  Read(value, "x", read.x);
  Read(value, "y", read.y);
  out = read;
}

void DataJson::ReadValue(const nlohmann::json& value, engine::Color32& out) {
  if (value.is_string()) {
    // Hex texts go through the Color reader, so both colour types accept the same spellings.
    engine::Color colour;
    ReadValue(value, colour);
    out = engine::Color32(colour);
    return;
  }
  RequireObject(value, "a colour");
  // Object channels are bytes here, whereas the Color reader takes the same keys as floats.
  engine::Color32 read = out;
  ReadByte(value, "r", read.r);
  ReadByte(value, "g", read.g);
  ReadByte(value, "b", read.b);
  ReadByte(value, "a", read.a);
  out = read;
}

void DataJson::ReadValue(const nlohmann::json& value, engine::Color& out) {
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    // Drops a single leading '#'; a second one fails the hex check. The error message quotes the
    // text as it was given.
    if (!text.empty() && text.front() == '#') text.erase(0, 1);
    if (!IsHexColour(text)) throw DataJsonError("\"" + value.get<std::string>() + "\" is not a hex colour");
    out = Utils::HexToColor(text);
    return;
  }
  RequireObject(value, "a colour");
  engine::Color read = out;
  Read(value, "r", read.r);
  Read(value, "g", read.g);
  Read(value, "b", read.b);
  Read(value, "a", read.a);
  out = read;
}

// As a plain function this is preferred to the enum template, which would refuse combinations that
// are no named member.
void DataJson::ReadValue(const nlohmann::json& value, EnemyDifficulty& out) {
  if (value.is_array()) {
    int flags = 0;
    for (const auto& item : value) {
      EnemyDifficulty flag{};
      // Items are read by this same function, so they may be names or numbers. They are combined
      // with OR: 1 and 4 give 5, repeats change nothing, and an empty array gives 0.
      ReadValue(item, flag);
      flags |= static_cast<int>(flag);
    }
    out = static_cast<EnemyDifficulty>(flags);
    return;
  }
  if (value.is_string()) {
    const auto member = EnumText::Parse<EnemyDifficulty>(value.get_ref<const std::string&>());
    if (!member) throw DataJsonError("\"" + value.get<std::string>() + "\" names no difficulty");
    out = *member;
    return;
  }
  int number = 0;
  ReadValue(value, number);
  // Allows every mix of the four lowest bits, 0 included; 16 would need a fifth bit and is
  // refused.
  if (number < 0 || number > 15) throw DataJsonError(std::to_string(number) + " holds no difficulty flags");
  out = static_cast<EnemyDifficulty>(number);
}
