#pragma once

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/foundation/Sfx.h"
#include "game/foundation/SoundData.h"

// Plays the one-shot sound effects of a scene through the audio source on its object. A copy
// woken while another is alive destroys its object.
class SoundFxManager : public engine::Behaviour {
 public:
  static SoundFxManager* Instance() { return instance_.get(); }

  engine::Ref<engine::AudioSource> audioSource;
  std::map<Sfx, engine::Ref<SoundData>> sounds;  // from the resources folder "Sfx"; the later asset of a type wins

  void Awake() override;

  // Plays the effect's clip once at its volume, then sets the source's pitch to a random value
  // within its range (the shared source, so effects still sounding change pitch too). An effect
  // without data logs "undefined sfx <name>"; one without a clip plays nothing.
  void PlaySfx(Sfx sfx);

 private:
  static inline engine::Ref<SoundFxManager> instance_;
};
