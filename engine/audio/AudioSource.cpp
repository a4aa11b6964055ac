/*
 * Simulates playback by moving time counters, without producing sound. Play starts the main clip
 * and PlayOneShot adds independent entries; Update then advances them all by the same step, and
 * Advance drops what has reached its end. Disabling the source goes through Stop, so enabling it
 * again resumes nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

void AudioSource::set_clip(AudioClip* clip) {
  // Assigning the clip already in use returns early, so its playback is not interrupted.
  if (clip == clip_.get()) return;
  clip_ = clip;
  playing_ = false;
  time_ = 0.f;
}

void AudioSource::set_volume(float volume) {
  if (!std::isnan(volume)) volume_ = Mathf::Clamp01(volume);
}

void AudioSource::set_pitch(float pitch) {
  if (!std::isnan(pitch)) pitch_ = Mathf::Clamp(pitch, -3.f, 3.f);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource: can't play a disabled audio source on '" + gameObject().name() + "'");
    return;
  }
  time_ = 0.f;
  playing_ = clip_ != nullptr;
  // Counts only calls that really start a clip; a refused call or one without a clip leaves the
  // number alone.
  if (playing_) ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0.f;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip) {
    Debug::LogError("AudioSource: PlayOneShot was called with a null clip on '" + gameObject().name() + "'");
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource: can't play a disabled audio source on '" + gameObject().name() + "'");
    return;
  }
  // A NaN scale falls back to 1; other values are stored without clamping.
  oneShots_.push_back(OneShot{Ref<AudioClip>(clip), std::isnan(volumeScale) ? 1.f : volumeScale, 0.f});
}

bool AudioSource::isPlaying() const { return playing_ && clip_ != nullptr; }

// A negative pitch still moves forward: at pitch -2, a 0.1 s frame advances 0.2 s. Pitch 0 holds
// every position.
void AudioSource::Update() { Advance(Time::unscaledDeltaTime * std::fabs(pitch_)); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(float seconds) {
  if (isPlaying()) {
    const float length = clip_->length();
    time_ += seconds;
    if (time_ >= length) {
      // A clip of length zero ends even when looping, because fmod by zero would turn time_ into
      // NaN.
      if (loop_ && length > 0.f) {
        // Keeps the overshoot, even across several loops: with a length of 2 s, 4.5 s becomes 0.5
        // s.
        time_ = std::fmod(time_, length);
      } else {
        playing_ = false;
        time_ = 0.f;
      }
    }
  } else {
    playing_ = false;
  }
  for (OneShot& shot : oneShots_) shot.time += seconds;
  std::erase_if(oneShots_, [](const OneShot& shot) { return !shot.clip || shot.time >= shot.clip->length(); });
}

}  // namespace engine
