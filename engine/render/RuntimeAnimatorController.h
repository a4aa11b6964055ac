#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.f;
};

// Switches to `destination` once every condition holds and, with hasExitTime, once the current
// state's normalized time reached exitTime. The triggers it tests are consumed when it fires.
// Transitions are instant (no blending).
struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.f;
  std::string speedParameter;  // a float parameter multiplying speed, when set
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // tried before the current state's
  int defaultState = 0;
};

// The states, clips, parameters and transitions an animator plays: what a template's animator
// controller holds. One controller serves every animator made from the template (share it through
// std::shared_ptr). Build it completely before animators use it; later additions make those
// animators start over from their default states. Bad additions (unknown states or parameters,
// a transition that could never wait for anything, events outside their clip) log an error and are
// left out.
class RuntimeAnimatorController : public Object {
 public:
  explicit RuntimeAnimatorController(std::string name = {});

  RuntimeAnimatorController& AddParameter(std::string name, AnimatorControllerParameterType type,
                                          float defaultValue = 0.f);
  // Layer 0, "Base Layer", always exists. Returns the new layer's index.
  int AddLayer(std::string name);
  // The first state added to a layer is its default state.
  RuntimeAnimatorController& AddState(std::string name, AnimationClip clip, int layer = 0, float speed = 1.f,
                                      std::string speedParameter = {});
  RuntimeAnimatorController& SetDefaultState(std::string_view state, int layer = 0);
  RuntimeAnimatorController& AddTransition(std::string_view from, AnimatorTransition transition, int layer = 0);
  RuntimeAnimatorController& AddAnyStateTransition(AnimatorTransition transition, int layer = 0);

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  // -1 when absent.
  int FindParameter(std::string_view name) const;
  int FindState(int layer, std::string_view name) const;
  std::vector<AnimationClip> animationClips() const;
  std::uint64_t revision() const { return revision_; }

 private:
  bool CheckLayer(const char* what, int layer) const;
  bool CheckTransition(const AnimatorTransition& transition, int layer) const;

  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
