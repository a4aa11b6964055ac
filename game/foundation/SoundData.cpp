/*
 * Fills one sound effect from its JSON object. The clip is given as a resource path and loaded
 * here; an empty path leaves clip unchanged.
 */
#include "game/foundation/SoundData.h"

#include <string>

#include "engine/core/Resources.h"
#include "game/data/DataJson.h"

void SoundData::FromJson(const nlohmann::json& json) {
  DataJson::Read(json, "type", type);
  DataJson::Read(json, "volume", volume);
  DataJson::Read(json, "randomPitch", randomPitch);
  std::string clipPath;
  DataJson::Read(json, "clip", clipPath);
  if (!clipPath.empty()) clip = engine::Resources::Load<engine::AudioClip>(clipPath);
}
