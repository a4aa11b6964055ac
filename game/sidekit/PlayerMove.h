#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "game/sidekit/EventSubscriptions.h"

namespace RunAndGunCharacter {

class PlayerActions;
class PlayerInputs;

// Walks the character's controller sideways under gravity and jumps it; crouches on "down" while
// standing. Driven every frame by the axis event.
class PlayerMove : public engine::Behaviour {
 public:
  // The components on the same object; found when left unset.
  engine::Ref<PlayerInputs> inputs;
  engine::Ref<PlayerActions> actions;
  engine::Ref<engine::CharacterController> controller;
  float MaxGravity = 20.f;    // fastest fall, units per second
  float GravityForce = 60.f;  // units per second squared
  float Speed = 4.f;
  float JumpSpeed = 15.f;
  float JumpTime = 0.1f;  // seconds the jump holds its upward speed
  engine::Vector3 move;   // velocity
  bool jumping = false;
  bool crouch = false;
  bool anchored = false;
  bool lockMove = false;  // while punching
  engine::Vector3 jumpingCenter;  // kept for templates; not read

  engine::CallbackList<bool> Crouched{"a PlayerMove.Crouched listener"};
  engine::CallbackList<bool> IsGrounded{"a PlayerMove.IsGrounded listener"};
  engine::CallbackList<bool> Anchored{"a PlayerMove.Anchored listener"};
  engine::CallbackList<> JumpAction{"a PlayerMove.JumpAction listener"};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Move(engine::Vector2 axis);
  void Jump();
  void Anchor(bool sw);
  void Punching(bool sw);

 private:
  void ApplyGravity();
  void EndJump();
  bool grounded() const { return controller && controller->isGrounded(); }

  EventSubscriptions subscriptions_{*this};
};

}  // namespace RunAndGunCharacter
