#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "game/data/Enums.h"
#include "game/foundation/EnumText.h"

// A value of a data asset's JSON that has the wrong kind; the message names the key.
class DataJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Strict reading of the data assets' JSON (editor files and title-data overrides): a key that is
// absent or null keeps the field as it is; a value of the wrong kind throws DataJsonError instead
// of being coerced (1.5 for an int, a string for a number, 300 for a colour byte). Enums read as
// their number or their member's name; colours as {"r","g","b","a"} or a hex text "RRGGBB[AA]".
// Writing gives numbers for enums and {"r","g","b","a"} for colours, as the engine's JSON writer.
class DataJson {
 public:
  // The JSON object of `text`; throws DataJsonError when it is not valid JSON or not an object.
  static nlohmann::json ParseObject(std::string_view text);

  template <class T>
  static void Read(const nlohmann::json& json, std::string_view key, T& field) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    try {
      ReadValue(*it, field);
    } catch (const DataJsonError& error) {
      throw DataJsonError(std::string(key) + ": " + error.what());
    }
  }

  template <class T>
  static nlohmann::json Write(const T& value) {
    return value;
  }
  static nlohmann::json Write(engine::Color32 color);
  static nlohmann::json Write(engine::Color color);
  static nlohmann::json Write(engine::Vector2 vector);
  template <NamedEnum E>
  static nlohmann::json Write(const E& value) {
    return static_cast<std::underlying_type_t<E>>(value);
  }
  template <class T>
  static nlohmann::json Write(const std::vector<T>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const T& value : values) array.push_back(Write(value));
    return array;
  }

  static void ReadValue(const nlohmann::json& value, int& out);
  static void ReadValue(const nlohmann::json& value, float& out);
  static void ReadValue(const nlohmann::json& value, bool& out);
  static void ReadValue(const nlohmann::json& value, std::string& out);
  static void ReadValue(const nlohmann::json& value, engine::Vector2& out);
  static void ReadValue(const nlohmann::json& value, engine::Color32& out);
  static void ReadValue(const nlohmann::json& value, engine::Color& out);
  // A number holding any combination of the flags, a flag's name, or an array of names.
  static void ReadValue(const nlohmann::json& value, EnemyDifficulty& out);

  template <NamedEnum E>
  static void ReadValue(const nlohmann::json& value, E& out) {
    if (value.is_string()) {
      const auto member = EnumText::Parse<E>(value.get_ref<const std::string&>());
      if (!member) throw DataJsonError("\"" + value.get<std::string>() + "\" names no member");
      out = *member;
      return;
    }
    int number = 0;
    ReadValue(value, number);
    const E member = static_cast<E>(number);
    if (!EnumText::IsMember(member)) throw DataJsonError(std::to_string(number) + " is no member");
    out = member;
  }

  // The whole array is read before `out` changes.
  template <class T>
  static void ReadValue(const nlohmann::json& value, std::vector<T>& out) {
    if (!value.is_array()) throw DataJsonError(std::string("must be an array, not ") + value.type_name());
    std::vector<T> items(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      try {
        ReadValue(value[i], items[i]);
      } catch (const DataJsonError& error) {
        throw DataJsonError("[" + std::to_string(i) + "] " + error.what());
      }
    }
    out = std::move(items);
  }
};
