#pragma once

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/foundation/AutoSingleton.h"
#include "game/foundation/TrackData.h"
#include "game/foundation/TrackType.h"

// Plays one music track at a time, at once or after fading the current one out. Made on first
// use from its template and kept across scene loads.
class MusicManager : public AutoSingleton<MusicManager> {
 public:
  static inline std::string pathToResources = "_MusicManager";
  static constexpr bool dontDestroy = true;
  static constexpr float kFadeSpeed = 0.1f;  // volume lost per second of fade

  std::map<TrackType, engine::Ref<TrackData>> tracks;  // from the resources folder "MusicTracks"
  engine::Ref<engine::AudioSource> audioSource;
  TrackType currentTrack = TrackType::None;

  // Takes the source, loads the tracks and applies the stored mutes (MixLevels).
  void Awake() override;

  // Nothing when `track` is the current one. Otherwise stops any fade and switches: the track's
  // clip, loop flag and volume, played from the start; a track without data stops the music
  // (and still becomes the current one).
  void Play(TrackType track);
  // Nothing when `track` is the current one. Otherwise (re)starts the fade from the source's
  // volume, lowering it by kFadeSpeed per second of game time, then plays `track`.
  void FadeoutAndPlay(TrackType track);
  bool isFading() const;

 private:
  engine::Routine FadeOut(TrackType track);
  void Switch(TrackType track);

  engine::Coroutine fade_;
};
