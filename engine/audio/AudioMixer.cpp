/*
 * Keeps every exposed parameter as a default and a current decibel value in one map, and turns
 * decibels into a linear gain. A parameter has to be exposed, directly or through FromJson, before
 * SetFloat, GetFloat or ClearFloat can find it by name. Both stored values are clamped on the way
 * in, so readers need no range check of their own.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
float ClampDecibels(float decibels) { return Mathf::Clamp(decibels, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels); }
}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  auto mixer = std::make_shared<AudioMixer>();
  mixer->set_name(std::move(name));
  return mixer;
}

void AudioMixer::ExposeParameter(std::string name, float defaultDecibels) {
  // NaN is replaced before the clamp, so a stored default is a number in range: 35 becomes 20, and
  // NaN becomes 0.
  const float value = std::isnan(defaultDecibels) ? 0.f : ClampDecibels(defaultDecibels);
  // Exposing a name again overwrites both values, so a level set earlier through SetFloat is lost.
  parameters_.insert_or_assign(std::move(name), Parameter{value, value});
}

bool AudioMixer::HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

std::vector<std::string> AudioMixer::exposedParameters() const {
  std::vector<std::string> names;
  for (const auto& [name, parameter] : parameters_) names.push_back(name);
  return names;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  auto it = parameters_.find(name);
  if (it == parameters_.end() || std::isnan(decibels)) return false;
  it->second.value = ClampDecibels(decibels);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  // Written only when the name is found; otherwise the caller's variable keeps what it held.
  decibels = it->second.value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = it->second.defaultValue;
  return true;
}

float AudioMixer::DecibelsToLinear(float decibels) {
  // The formula alone would give 0.0001 at -80 dB, so the floor is cut to true silence here.
  if (decibels <= kMinDecibels) return 0.f;
  // 20 dB gives 10, 0 dB gives 1 and -20 dB gives 0.1.
  return std::pow(10.f, decibels / 20.f);
}

void AudioMixer::FromJson(const nlohmann::json& json) {
  auto it = json.find("exposedParameters");
  if (it == json.end() || it->is_null()) return;
  if (!it->is_object()) throw std::invalid_argument("exposedParameters must be an object of name -> dB");
  for (const auto& [name, value] : it->items()) {
    // A throw here stops the loop, and the entries handled before it stay exposed.
    if (!value.is_number()) throw std::invalid_argument("exposed parameter '" + name + "' must be a number");
    ExposeParameter(name, value.get<float>());
  }
}

}  // namespace engine
