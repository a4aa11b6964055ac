#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Behaviour.h"

namespace engine {

// The state machine of the character-controller kit, apart from the class it derives from.
// States are ints (or enums); each state may have an enter, an update and an exit handler.
// The SuperCharacterController on the same object calls SuperUpdate once per controller
// update: EarlyGlobalSuperUpdate, the current state's update handler, LateGlobalSuperUpdate.
class SuperStateMachineCore {
 public:
  struct StateHandlers {
    std::function<void()> enter{};
    std::function<void()> update{};
    std::function<void()> exit{};
  };

  virtual ~SuperStateMachineCore() = default;

  // Registering a state again replaces its handlers. A state without handlers is allowed.
  void RegisterState(int state, StateHandlers handlers);
  template <class E>
    requires std::is_enum_v<E>
  void RegisterState(E state, StateHandlers handlers) {
    RegisterState(static_cast<int>(state), std::move(handlers));
  }

  // No state until the first set_currentState.
  bool hasState() const { return current_.has_value(); }
  // The current state (-1 before the first); currentState<MyStates>() reads it as an enum.
  template <class E = int>
  E currentState() const {
    return static_cast<E>(current_.value_or(-1));
  }
  // Runs the current state's exit handler, then the new state's enter handler, also when the
  // new state is the current one.
  void set_currentState(int state);
  template <class E>
    requires std::is_enum_v<E>
  void set_currentState(E state) {
    set_currentState(static_cast<int>(state));
  }
  // Scaled time (Time::time) at which the current state was entered, and since then.
  float timeEnteredState() const { return enteredAt_; }
  float timeInState() const;

  // One controller update (called by the controller).
  void SuperUpdate();
  // The behaviour this machine is; the controller calls it in that behaviour's scope.
  virtual Behaviour& machineBehaviour() = 0;

 protected:
  virtual void EarlyGlobalSuperUpdate() {}
  virtual void LateGlobalSuperUpdate() {}

 private:
  void Run(int state, std::function<void()> StateHandlers::*handler);

  std::unordered_map<int, StateHandlers> handlers_;
  std::optional<int> current_;
  float enteredAt_ = 0.f;
};

// The kit's state machine as a base class: `class Mech : public SuperStateMachine<Shooter>`.
template <class Base = Behaviour>
class SuperStateMachine : public Base, public SuperStateMachineCore {
  static_assert(std::is_base_of_v<Behaviour, Base>, "the state machine is a Behaviour");

 public:
  using Base::Base;
  Behaviour& machineBehaviour() override { return *this; }
};

}  // namespace engine
