#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Animator.h"
#include "game/sidekit/EventSubscriptions.h"

namespace RunAndGunCharacter {

class PlayerActions;
class PlayerInputs;
class PlayerMove;

// Mirrors the character's events into its animator's parameters and turns its model (and the
// controller's centre with it) to the way it walks.
class PlayerAnimations : public engine::Behaviour {
 public:
  static constexpr float kCenterOffsetX = 0.15f;

  // The components on the same object; found when left unset.
  engine::Ref<PlayerInputs> inputs;
  engine::Ref<PlayerMove> movement;
  engine::Ref<PlayerActions> actions;
  engine::Ref<engine::Transform> Model;
  engine::Ref<engine::Animator> Anim;
  // The flags last written to the animator.
  bool punching = false;
  bool crouchState = true;
  bool anchor = false;
  bool grounded = false;
  bool shoot = false;
  engine::Ref<engine::CharacterController> controller;
  engine::Vector3 centerController{0.f, 0.7f, 0.f};

  void Awake() override;
  void OnDestroy() override;

  void Move(engine::Vector2 axis);
  void Crouch(bool sw);
  void Aiming(float f);
  void Shooting(bool sw);
  void IsGrounded(bool sw);
  void JumpAction();
  void Anchored(bool sw);
  void Punching(bool sw);

 private:
  void SetModel(float yaw, float centerX);
  void SetBool(std::string_view parameter, bool value);
  void SetFloat(std::string_view parameter, float value);
  void SetTrigger(std::string_view parameter);
  void Subscribe();

  EventSubscriptions subscriptions_{*this};
};

}  // namespace RunAndGunCharacter
