#pragma once

#include <memory>
#include <string>

#include "engine/core/ScriptableObject.h"

namespace engine {

// A sound as the engine knows it: its length and format. The engine is silent, so a clip holds no
// samples; a window that plays sound maps the clip's name to its audio file.
// As a data asset: {"length": seconds, "frequency": Hz, "channels": n}.
class AudioClip : public ScriptableObject {
 public:
  AudioClip() = default;
  // Lengths below 0 (and NaN) count as 0; frequency and channels at least 1.
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int frequency = 44100,
                                           int channels = 1);

  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames in the clip.
  int samples() const;

  void FromJson(const nlohmann::json& json) override;

 private:
  void Set(float lengthSeconds, int frequency, int channels);

  float length_ = 0.f;
  int frequency_ = 44100;
  int channels_ = 1;
};

}  // namespace engine
