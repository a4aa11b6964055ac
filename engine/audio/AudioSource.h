#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

// Plays clips on its object. The engine is silent: a source keeps what it would be playing (the
// clip and its position, the one-shots still sounding) and advances it every frame on real time
// (unscaledDeltaTime × |pitch|), so a paused game (timeScale 0) keeps its sound going.
// Playback ends when the source is disabled or its object goes inactive.
class AudioSource : public Behaviour {
 public:
  // A clip started by PlayOneShot, with how far it has played.
  struct OneShot {
    Ref<AudioClip> clip;
    float volumeScale = 1.f;
    float time = 0.f;
  };

  AudioClip* clip() const { return clip_.get(); }
  // A different clip stops what Play started.
  void set_clip(AudioClip* clip);

  float volume() const { return volume_; }
  void set_volume(float volume);  // clamped to 0..1; NaN ignored
  float pitch() const { return pitch_; }
  void set_pitch(float pitch);  // clamped to -3..3; NaN ignored
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void set_mute(bool mute) { mute_ = mute; }

  // Starts the clip from its beginning (again, when it was playing). Without a clip nothing plays;
  // a disabled source or one on an inactive object logs a warning and plays nothing.
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  // Plays `clip` once on top of whatever plays, at volume × volumeScale. A null clip logs an error.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);

  // Whether the clip started by Play is still playing (one-shots are not counted).
  bool isPlaying() const;
  // Seconds into the clip started by Play.
  float time() const { return time_; }
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  // Play calls so far (a silent engine's way to tell that a clip was started).
  int playCount() const { return playCount_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Advance(float seconds);

  Ref<AudioClip> clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool mute_ = false;
  bool playing_ = false;
  float time_ = 0.f;
  int playCount_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
