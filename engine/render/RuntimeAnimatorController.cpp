/*
 * Assembles an animator's description from parameters, layers, states and transitions, checking
 * each piece as it is added. References are by name and are looked up at once, so a parameter must
 * be added before the states and conditions that use it, and both end states before a transition
 * between them. A refused piece is logged and changes nothing, while each accepted one raises
 * revision_. The methods here only append, so the indices they hand out stay valid.
 */
#include "engine/render/RuntimeAnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Tells whether a condition of this mode can test a parameter of this type. Equality is for ints
// only; floats can be compared just by Greater and Less.
bool ModeFits(Mode mode, Type type) {
  switch (mode) {
    case Mode::If:
    case Mode::IfNot: return type == Type::Bool || type == Type::Trigger;
    case Mode::Greater:
    case Mode::Less: return type == Type::Float || type == Type::Int;
    case Mode::Equals:
    case Mode::NotEqual: return type == Type::Int;
  }
  return false;
}

}  // namespace

RuntimeAnimatorController::RuntimeAnimatorController(std::string name) : Object(std::move(name)) {
  // Layer 0 exists from the start. The final 0 is the index of the default state, so the first
  // state added to a layer is its default until SetDefaultState picks another.
  layers_.push_back(AnimatorLayer{"Base Layer", {}, {}, 0});
}

RuntimeAnimatorController& RuntimeAnimatorController::AddParameter(std::string name, Type type, float defaultValue) {
  if (name.empty() || FindParameter(name) >= 0) {
    Debug::LogError("Animator controller '" + this->name() + "': parameter '" + name +
                    "' is empty or already exists; not added");
    return *this;
  }
  // All defaults start at zero and only the field of the given type is filled in. A trigger
  // therefore ignores defaultValue, and an int drops the fraction, so 2.7 becomes 2.
  AnimatorControllerParameter p{std::move(name), type, 0.f, 0, false};
  if (type == Type::Float) p.defaultFloat = defaultValue;
  if (type == Type::Int) p.defaultInt = static_cast<int>(defaultValue);
  if (type == Type::Bool) p.defaultBool = defaultValue != 0.f;
  parameters_.push_back(std::move(p));
  ++revision_;
  return *this;
}

int RuntimeAnimatorController::AddLayer(std::string name) {
  layers_.push_back(AnimatorLayer{std::move(name), {}, {}, 0});
  ++revision_;
  // The index to pass as the layer argument elsewhere; the first call returns 1, after the base
  // layer.
  return static_cast<int>(layers_.size()) - 1;
}

// Logs a missing layer under the name of the calling method, given in what.
bool RuntimeAnimatorController::CheckLayer(const char* what, int layer) const {
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  Debug::LogError("Animator controller '" + name() + "': " + what + ": no layer " + std::to_string(layer));
  return false;
}

// A bad layer or name refuses the state, but a bad clip length, speed parameter or event is only
// corrected in this copy of the clip and the state is still added. Names must be unique within
// their layer only.
RuntimeAnimatorController& RuntimeAnimatorController::AddState(std::string name, AnimationClip clip, int layer,
                                                               float speed, std::string speedParameter) {
  if (!CheckLayer("AddState", layer)) return *this;
  if (name.empty() || FindState(layer, name) >= 0) {
    Debug::LogError("Animator controller '" + this->name() + "': state '" + name +
                    "' is empty or already exists; not added");
    return *this;
  }
  // The negated comparison also catches NaN, which fails every ordered comparison; infinity needs
  // the second test.
  if (!(clip.length >= 0.f) || !std::isfinite(clip.length)) {
    Debug::LogError("Animator controller '" + this->name() + "': clip '" + clip.name + "' of state '" + name +
                    "' has no valid length; using 0");
    clip.length = 0.f;
  }
  if (!speedParameter.empty()) {
    const int p = FindParameter(speedParameter);
    // p < 0 must be tested first, as it guards the index into parameters_.
    if (p < 0 || parameters_[static_cast<std::size_t>(p)].type != Type::Float) {
      Debug::LogError("Animator controller '" + this->name() + "': speed parameter '" + speedParameter +
                      "' of state '" + name + "' is not a float parameter; ignored");
      speedParameter.clear();
    }
  }
  // Taken after the length was corrected, so a clip reset to 0 keeps only events at time 0.
  const float length = clip.length;
  // Both ends count as inside: with a length of 2, an event at 2 stays and one at 2.1 goes. The
  // negated form also rejects a NaN time, which would break the ordering that the sort below
  // needs.
  const auto outside = [length](const AnimationEvent& e) { return !(e.time >= 0.f && e.time <= length); };
  if (std::any_of(clip.events.begin(), clip.events.end(), outside)) {
    Debug::LogError("Animator controller '" + this->name() + "': clip '" + clip.name +
                    "' has events outside 0.." + std::to_string(length) + " s; they are left out");
    std::erase_if(clip.events, outside);
  }
  // Stable, so events at the same time keep the order they were given in: times 0.5 (A), 0.2 (B),
  // 0.5 (C) become B, A, C.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // The name and clip are moved away here, so messages that mention them have to come earlier.
  layers_[static_cast<std::size_t>(layer)].states.push_back(
      AnimatorState{std::move(name), std::move(clip), speed, std::move(speedParameter), {}});
  ++revision_;
  return *this;
}

RuntimeAnimatorController& RuntimeAnimatorController::SetDefaultState(std::string_view state, int layer) {
  if (!CheckLayer("SetDefaultState", layer)) return *this;
  const int index = FindState(layer, state);
  if (index < 0) {
    Debug::LogError("Animator controller '" + name() + "': no state '" + std::string(state) + "' to be the default");
    return *this;
  }
  layers_[static_cast<std::size_t>(layer)].defaultState = index;
  ++revision_;
  return *this;
}

// Checks everything about a transition except its source, for both kinds of transition. The
// destination is looked up in the same layer, so a transition cannot lead into another one.
bool RuntimeAnimatorController::CheckTransition(const AnimatorTransition& t, int layer) const {
  if (FindState(layer, t.destination) < 0) {
    Debug::LogError("Animator controller '" + name() + "': transition to unknown state '" + t.destination + "'");
    return false;
  }
  // Such a transition would have nothing to say when it should happen.
  if (t.conditions.empty() && !t.hasExitTime) {
    Debug::LogError("Animator controller '" + name() + "': a transition to '" + t.destination +
                    "' has neither conditions nor an exit time");
    return false;
  }
  // One unsuitable condition refuses the whole transition, and only the first is reported.
  for (const AnimatorCondition& c : t.conditions) {
    const int p = FindParameter(c.parameter);
    if (p < 0 || !ModeFits(c.mode, parameters_[static_cast<std::size_t>(p)].type)) {
      Debug::LogError("Animator controller '" + name() + "': a transition to '" + t.destination +
                      "' tests parameter '" + c.parameter + "', which is missing or of another type");
      return false;
    }
  }
  return true;
}

RuntimeAnimatorController& RuntimeAnimatorController::AddTransition(std::string_view from,
                                                                    AnimatorTransition transition, int layer) {
  if (!CheckLayer("AddTransition", layer)) return *this;
  const int source = FindState(layer, from);
  if (source < 0) {
    Debug::LogError("Animator controller '" + name() + "': transition from unknown state '" + std::string(from) + "'");
    return *this;
  }
  if (!CheckTransition(transition, layer)) return *this;
  // Appended last, so the state's transitions stay in the order they were added.
  layers_[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(source)].transitions.push_back(
      std::move(transition));
  ++revision_;
  return *this;
}

RuntimeAnimatorController& RuntimeAnimatorController::AddAnyStateTransition(AnimatorTransition transition, int layer) {
  // A missing layer stops the test early, so only that one error is logged.
  if (!CheckLayer("AddAnyStateTransition", layer) || !CheckTransition(transition, layer)) return *this;
  layers_[static_cast<std::size_t>(layer)].anyStateTransitions.push_back(std::move(transition));
  ++revision_;
  return *this;
}

int RuntimeAnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int RuntimeAnimatorController::FindState(int layer, std::string_view name) const {
  // Answers -1 for a missing layer without logging, unlike CheckLayer.
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns copies, layer by layer in the order the states were added, as AddState stored them. A
// clip used by two states appears twice.
std::vector<AnimationClip> RuntimeAnimatorController::animationClips() const {
  std::vector<AnimationClip> clips;
  for (const AnimatorLayer& layer : layers_)
    for (const AnimatorState& state : layer.states) clips.push_back(state.clip);
  return clips;
}

}  // namespace engine
