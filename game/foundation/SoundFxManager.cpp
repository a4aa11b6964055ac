/*
 * Maps each effect to its data and plays it on one shared audio source. The first copy to wake
 * registers itself and loads the table that PlaySfx searches.
 */
#include "game/foundation/SoundFxManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/foundation/EnumText.h"

void SoundFxManager::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::DestroyImmediate(gameObject());
    // The object is already destroyed here, so no member may be touched after this point.
    return;
  }
  instance_ = this;
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) engine::Debug::LogError("SoundFxManager: '" + gameObject().name() + "' has no AudioSource");
  for (SoundData* sound : engine::Resources::LoadAll<SoundData>("Sfx")) sounds[sound->type] = sound;
}

void SoundFxManager::PlaySfx(Sfx sfx) {
  auto it = sounds.find(sfx);
  if (it == sounds.end() || !it->second) {
    engine::Debug::LogWarning("undefined sfx " + EnumText::Name(sfx));
    return;
  }
  const SoundData& sound = *it->second;
  if (!sound.clip || !audioSource) return;
  audioSource->PlayOneShot(sound.clip.get(), sound.volume);
  // A randomPitch of 0.1 gives a pitch between 0.9 and 1.1, which the source keeps until the next
  // effect that plays.
  audioSource->set_pitch(engine::Random::Range(1.f - sound.randomPitch, 1.f + sound.randomPitch));
}
