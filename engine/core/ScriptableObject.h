#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

// A data asset: loaded by Resources from a JSON file, its name is the file's stem.
class ScriptableObject : public Object {
 public:
  // Reads the fields present in `json`; absent keys keep their current (default) values.
  // A value of the wrong type may throw: Resources then logs the error and returns null.
  virtual void FromJson(const nlohmann::json& json) = 0;

 protected:
  // Sets `field` from json[key] when the key is present and not null.
  template <class T>
  static void Read(const nlohmann::json& json, std::string_view key, T& field) {
    auto it = json.find(key);
    if (it != json.end() && !it->is_null()) it->get_to(field);
  }
};

}  // namespace engine
