/*
 * Looks up handlers by state number and runs them; a missing state or an empty handler is skipped.
 */
#include "engine/physics/SuperStateMachine.h"

#include "engine/core/Time.h"

namespace engine {

void SuperStateMachineCore::RegisterState(int state, StateHandlers handlers) {
  handlers_[state] = std::move(handlers);
}

void SuperStateMachineCore::set_currentState(int state) {
  if (current_) Run(*current_, &StateHandlers::exit);
  // The exit handler still sees the old state, while enter sees the new one and its start time.
  current_ = state;
  enteredAt_ = Time::time;
  // Last on purpose: a change of state made inside enter is not overwritten.
  Run(state, &StateHandlers::enter);
}

float SuperStateMachineCore::timeInState() const { return Time::time - enteredAt_; }

void SuperStateMachineCore::SuperUpdate() {
  EarlyGlobalSuperUpdate();
  if (current_) Run(*current_, &StateHandlers::update);
  LateGlobalSuperUpdate();
}

void SuperStateMachineCore::Run(int state, std::function<void()> StateHandlers::*handler) {
  const auto found = handlers_.find(state);
  if (found == handlers_.end() || !(found->second.*handler)) return;
  // A copy: the handler may register states or replace its own handlers.
  const std::function<void()> call = found->second.*handler;
  call();
}

}  // namespace engine
