/*
 * Turns a JSON description into a runtime animator controller. FromJson adds parameters, states,
 * transitions and any-state transitions in that order, with the helpers above it translating names
 * into enum values and building each transition. Absent lists count as empty, whereas a missing
 * required key or an unknown name throws.
 */
#include "game/scenes/AnimatorControllerData.h"

#include <stdexcept>
#include <string>

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// Names match exactly, including case, so "float" throws instead of falling back to a default
// type.
AnimatorControllerParameterType ParameterType(const std::string& name) {
  if (name == "Float") return AnimatorControllerParameterType::Float;
  if (name == "Int") return AnimatorControllerParameterType::Int;
  if (name == "Bool") return AnimatorControllerParameterType::Bool;
  if (name == "Trigger") return AnimatorControllerParameterType::Trigger;
  throw std::runtime_error("unknown parameter type \"" + name + "\"");
}

AnimatorConditionMode ConditionMode(const std::string& name) {
  if (name == "If") return AnimatorConditionMode::If;
  if (name == "IfNot") return AnimatorConditionMode::IfNot;
  if (name == "Greater") return AnimatorConditionMode::Greater;
  if (name == "Less") return AnimatorConditionMode::Less;
  if (name == "Equals") return AnimatorConditionMode::Equals;
  if (name == "NotEqual") return AnimatorConditionMode::NotEqual;
  throw std::runtime_error("unknown condition mode \"" + name + "\"");
}

// Only "to" is required: {"to": "Run"} gives a transition to Run with no conditions, no exit time
// in use and exitTime 1. The destination is not checked here against the declared states.
engine::AnimatorTransition Transition(const nlohmann::json& json) {
  engine::AnimatorTransition t;
  t.destination = json.at("to").get<std::string>();
  t.hasExitTime = json.value("hasExitTime", false);
  t.exitTime = json.value("exitTime", 1.f);
  for (const auto& c : json.value("conditions", nlohmann::json::array()))
    t.conditions.push_back({ConditionMode(c.at("mode").get<std::string>()), c.at("parameter").get<std::string>(),
                            c.value("threshold", 0.f)});
  return t;
}

}  // namespace

void AnimatorControllerData::FromJson(const nlohmann::json& json) {
  // Built in a local so that an exception partway through leaves controller_ as it was.
  auto controller = std::make_shared<engine::RuntimeAnimatorController>(name());
  for (const auto& p : json.value("parameters", nlohmann::json::array()))
    controller->AddParameter(p.at("name").get<std::string>(), ParameterType(p.at("type").get<std::string>()));
  for (const auto& s : json.value("states", nlohmann::json::array())) {
    engine::AnimationClip clip;
    // The clip takes the state's name, so one name identifies both.
    clip.name = s.at("name").get<std::string>();
    clip.length = s.value("length", 1.f);
    clip.loop = s.value("loop", false);
    // An event needs both its time and its function; neither has a default.
    for (const auto& e : s.value("events", nlohmann::json::array()))
      clip.events.push_back({e.at("time").get<float>(), e.at("function").get<std::string>()});
    controller->AddState(clip.name, clip, 0, s.value("speed", 1.f));
  }
  for (const auto& t : json.value("transitions", nlohmann::json::array()))
    controller->AddTransition(t.at("from").get<std::string>(), Transition(t));
  for (const auto& t : json.value("anyState", nlohmann::json::array())) controller->AddAnyStateTransition(Transition(t));
  // From here on the controller is held as pointer to const, so any further setup has to happen
  // above this line.
  controller_ = std::move(controller);
}
