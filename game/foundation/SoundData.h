#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/ScriptableObject.h"
#include "game/foundation/Sfx.h"

// One sound effect (resources folder "Sfx"):
// {"type": "GunShot", "clip": "<clip resource path>", "volume": 1, "randomPitch": 0.1}.
class SoundData : public engine::ScriptableObject {
 public:
  Sfx type = Sfx::None;
  engine::Ref<engine::AudioClip> clip;  // none when the clip resource could not be loaded
  float volume = 1.f;       // volume scale of the one-shot
  float randomPitch = 0.1f; // half-width of the random pitch range around 1

  void FromJson(const nlohmann::json& json) override;
};
