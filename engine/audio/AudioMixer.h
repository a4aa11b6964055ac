#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace engine {

// A mixer with exposed parameters in decibels (volumes of its groups). The engine is silent, so
// the mixer only keeps the values; a window that plays sound reads them.
// As a data asset: {"exposedParameters": {"musicVol": 0, "sfxVol": 0}} (name -> default dB).
class AudioMixer : public ScriptableObject {
 public:
  static constexpr float kMinDecibels = -80.f;  // silence
  static constexpr float kMaxDecibels = 20.f;

  AudioMixer() = default;
  static std::shared_ptr<AudioMixer> Create(std::string name);

  // Adds a parameter (or changes its default) and sets it to its default.
  void ExposeParameter(std::string name, float defaultDecibels);
  bool HasParameter(std::string_view name) const;
  std::vector<std::string> exposedParameters() const;

  // False, and nothing changes, when no parameter of that name is exposed. Values are clamped to
  // kMinDecibels..kMaxDecibels; NaN is refused.
  bool SetFloat(std::string_view name, float decibels);
  bool GetFloat(std::string_view name, float& decibels) const;
  // Back to the parameter's default.
  bool ClearFloat(std::string_view name);

  // 10^(dB/20), and exactly 0 at kMinDecibels or below.
  static float DecibelsToLinear(float decibels);

  void FromJson(const nlohmann::json& json) override;

 private:
  struct Parameter {
    float defaultValue = 0.f;
    float value = 0.f;
  };
  std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace engine
