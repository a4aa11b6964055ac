#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/math/Vector2.h"

namespace RunAndGunCharacter {

// Reads the controls every frame and raises them as events to the character's other components.
// Each event is only read while something listens to it.
class PlayerInputs : public engine::Behaviour {
 public:
  // The sign (-1, 0 or 1) of the "Horizontal" and "Vertical" axes, every frame.
  engine::CallbackList<engine::Vector2> Axis{"a PlayerInputs.Axis listener"};
  // "Jump" went down.
  engine::CallbackList<> Jump{"a PlayerInputs.Jump listener"};
  // Whether "Fire1" is held, every frame.
  engine::CallbackList<bool> Shoot{"a PlayerInputs.Shoot listener"};
  // Whether "Fire2" is held, every frame.
  engine::CallbackList<bool> Anchor{"a PlayerInputs.Anchor listener"};
  // "Fire3" went down.
  engine::CallbackList<> Punch{"a PlayerInputs.Punch listener"};

  // Every character's controls stop while false.
  static inline bool IsActive = true;
  engine::Vector2 axis;

  void Update() override;
};

}  // namespace RunAndGunCharacter
