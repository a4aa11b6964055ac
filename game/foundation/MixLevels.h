#pragma once

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "game/foundation/AutoSingleton.h"

// The two stored mute settings, applied to the master mixer's exposed volumes. Made on first use
// from its template and kept across scene loads.
class MixLevels : public AutoSingleton<MixLevels> {
 public:
  static inline std::string pathToResources = "_MixLevels";
  static constexpr bool dontDestroy = true;
  static constexpr float kMutedDecibels = -80.f;

  // Exposes "musicVol" and "sfxVol" in dB; set by the template.
  engine::Ref<engine::AudioMixer> masterMixer;

  // True when the stored setting "musicMuted" is 1.
  bool MusicMuted() const;
  // Sets "musicVol" to -80 dB (muted) or 0, stores 1 or 0 under "musicMuted" and saves the
  // stored settings at once.
  void set_MusicMuted(bool muted);
  // The same with "sfxMuted" and "sfxVol".
  bool SfxMuted() const;
  void set_SfxMuted(bool muted);

  // Writes each mute with its stored value, which applies the stored mutes to the mixer.
  void LoadPrefs();

 private:
  void SetMuted(const char* key, const char* parameter, bool muted);
};
