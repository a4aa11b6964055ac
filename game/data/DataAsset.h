#pragma once

#include <string_view>

#include "engine/core/ScriptableObject.h"
#include "game/data/DataJson.h"

// Base of the game's data assets. An asset can be copied: the copy is a new object (its own
// instance id and handles) that carries the same asset name, so overrides made on copies keep
// finding it by name. Assigning one asset over another is not allowed.
class DataAsset : public engine::ScriptableObject {
 public:
  DataAsset& operator=(const DataAsset&) = delete;

  using engine::ScriptableObject::FromJson;
  // Overwrites the fields that the JSON text names. Throws DataJsonError when the text is not a
  // JSON object or holds a bad value (the asset may then be half overwritten).
  void FromJsonText(std::string_view text) { FromJson(DataJson::ParseObject(text)); }

 protected:
  DataAsset() = default;
  DataAsset(const DataAsset& other) : engine::ScriptableObject() { set_name(other.name()); }
};
