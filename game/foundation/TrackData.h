#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/ScriptableObject.h"
#include "game/foundation/TrackType.h"

// One music track (resources folder "MusicTracks"):
// {"type": "Home", "clip": "<clip resource path>", "loop": true, "volume": 1}.
class TrackData : public engine::ScriptableObject {
 public:
  TrackType type = TrackType::None;
  engine::Ref<engine::AudioClip> clip;  // none when the clip resource could not be loaded
  bool loop = true;
  float volume = 1.f;

  void FromJson(const nlohmann::json& json) override;
};
