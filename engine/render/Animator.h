#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/RuntimeAnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode {
  Normal,        // scaled time: stands still while Time::timeScale is 0
  UnscaledTime,  // real frame time: plays on while the game is paused
};

// Where a layer of an animator stands.
struct AnimatorStateInfo {
  std::string name;
  int shortNameHash = 0;
  int fullPathHash = 0;     // hash of "<layer name>.<state name>"
  float normalizedTime = 0.f;  // clip lengths played; a looping state counts its loops
  float length = 0.f;       // seconds
  float speed = 1.f;
  bool loop = false;
  bool IsName(std::string_view stateName) const;
};

// Plays the states of a RuntimeAnimatorController, one per layer, in step 8 of the frame.
// Each frame, per layer: the first transition whose conditions hold fires (any-state transitions
// first), then the state's clip time advances by the frame time x speed x state speed (scaled or
// unscaled by updateMode), and every event whose time the clip passed calls its method on the
// behaviours of this object, in event order; a looping clip fires its events once per loop. An
// event method may change the state, stop or destroy the animator: the rest of that frame's events
// of the left state are skipped. A zero time step moves nothing and fires nothing. Negative speeds
// count as 0.
// Disabling the animator (or deactivating its object) stops it; enabling it again starts over
// from the default states with the default parameter values, unless keepAnimatorStateOnDisable.
// Unknown parameters and states log a warning once per animator and name.
class Animator : public Behaviour {
 public:
  Animator();
  ~Animator() override;

  // The stable hash of a state or parameter name.
  static int StringToHash(std::string_view name);

  const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  void set_runtimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller);
  bool isInitialized() const { return controller_ != nullptr; }

  float speed() const { return speed_; }
  void set_speed(float value) { speed_ = value; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void set_updateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool keepAnimatorStateOnDisable() const { return keepState_; }
  void set_keepAnimatorStateOnDisable(bool value) { keepState_ = value; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // Stays set until a transition consumes it (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Starts the state from normalizedTime (0: its beginning), also when it is already playing.
  // layer -1 takes the first layer that has the state.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.f);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool HasState(int layer, int stateNameHash) const;
  int layerCount() const;
  int parameterCount() const;
  // Back to the default states and parameter values.
  void Rebind();

  // Step 8: advances every enabled animator on an active object.
  static void UpdateAll();
  // Advances this animator by dt seconds of frame time (before speed); UpdateAll calls it.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  struct Layer {
    int state = -1;
    float time = 0.f;  // seconds into the clip (within the current loop for looping clips)
    int loops = 0;     // loops a looping clip has completed
    bool fresh = true;  // the state was just entered: an event at its start time fires too
    std::uint64_t generation = 0;
  };

  bool Ready(std::string_view what, std::string_view name) const;
  Value* FindValue(std::string_view name, AnimatorControllerParameterType type, std::string_view what);
  const Value* FindValue(std::string_view name, AnimatorControllerParameterType type, std::string_view what) const;
  void WarnOnce(const std::string& message) const;
  void SyncController();
  void Enter(int layer, int state, float normalizedTime);
  bool Holds(const AnimatorTransition& transition, int layer) const;
  void ConsumeTriggers(const AnimatorTransition& transition);
  void RunTransitions(int layer);
  void AdvanceLayer(int layer, float step);
  // Calls the events of the state's clip between two clip times; false once the animator or the
  // layer's state changed under it.
  bool FireEvents(int layer, std::uint64_t generation, float from, float to, bool inclusiveStart);
  bool SendEvent(const AnimationEvent& event);
  const AnimatorState* CurrentState(int layer) const;

  std::shared_ptr<const RuntimeAnimatorController> controller_;
  std::uint64_t boundRevision_ = 0;
  std::vector<Value> values_;
  std::vector<Layer> layers_;
  float speed_ = 1.f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepState_ = false;
  bool resetOnEnable_ = false;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
