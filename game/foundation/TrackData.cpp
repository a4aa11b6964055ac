/*
 * Reads a track's settings from JSON and loads its clip by resource path; with an empty path no
 * load is attempted.
 */
#include "game/foundation/TrackData.h"

#include <string>

#include "engine/core/Resources.h"
#include "game/data/DataJson.h"

void TrackData::FromJson(const nlohmann::json& json) {
  DataJson::Read(json, "type", type);
  DataJson::Read(json, "loop", loop);
  DataJson::Read(json, "volume", volume);
  std::string clipPath;
  DataJson::Read(json, "clip", clipPath);
  if (!clipPath.empty()) clip = engine::Resources::Load<engine::AudioClip>(clipPath);
}
