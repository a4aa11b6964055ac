/*
 * Stores a clip's length and format and derives its sample count from them. Create and FromJson
 * both end in Set, which forces values into range, but FromJson throws on bad ones first.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int frequency, int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->set_name(std::move(name));
  clip->Set(lengthSeconds, frequency, channels);
  return clip;
}

int AudioClip::samples() const {
  // Rounds because a float length can fall just short: 0.7 s at 44100 Hz gives about 30869.9995,
  // which truncation would make 30869.
  return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

void AudioClip::FromJson(const nlohmann::json& json) {
  float length = length_;
  int frequency = frequency_;
  int channels = channels_;
  Read(json, "length", length);
  Read(json, "frequency", frequency);
  Read(json, "channels", channels);
  // Checked on locals before Set, so a throw here leaves the clip unchanged.
  if (!std::isfinite(length) || length < 0.f) throw std::invalid_argument("clip length must be a finite number >= 0");
  if (frequency < 1 || channels < 1) throw std::invalid_argument("clip frequency and channels must be at least 1");
  Set(length, frequency, channels);
}

void AudioClip::Set(float lengthSeconds, int frequency, int channels) {
  // Infinity becomes 0 too, which max alone would let through.
  length_ = std::isfinite(lengthSeconds) ? std::max(0.f, lengthSeconds) : 0.f;
  frequency_ = std::max(1, frequency);
  channels_ = std::max(1, channels);
}

}  // namespace engine
