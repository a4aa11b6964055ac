/*
 * Listens to input, movement and action events and writes them to the animator. Most flags are
 * cached and written only when they change, because their events can arrive every frame with the
 * same value. Move also turns the model and shifts the controller's centre, except during a punch.
 * The cached flags therefore have to match the animator's parameters, or a needed write is
 * skipped.
 */
#include "game/sidekit/PlayerAnimations.h"

#include <cmath>

#include "game/sidekit/PlayerActions.h"
#include "game/sidekit/PlayerInputs.h"
#include "game/sidekit/PlayerMove.h"

namespace RunAndGunCharacter {

void PlayerAnimations::Awake() {
  if (!inputs) inputs = GetComponent<PlayerInputs>();
  if (!movement) movement = GetComponent<PlayerMove>();
  if (!actions) actions = GetComponent<PlayerActions>();
  if (!controller) controller = GetComponent<engine::CharacterController>();
  if (!Anim) Anim = GetComponentInChildren<engine::Animator>(true);
  Subscribe();
  // The field starts as true, so it is set together with the parameter here; Crouch then ignores
  // events until the first real crouch.
  crouchState = false;
  SetBool("Crouch", false);
}

void PlayerAnimations::Subscribe() {
  subscriptions_.Add(inputs.get(), &PlayerInputs::Axis, [this](engine::Vector2 a) { Move(a); });
  subscriptions_.Add(movement.get(), &PlayerMove::IsGrounded, [this](bool sw) { IsGrounded(sw); });
  subscriptions_.Add(movement.get(), &PlayerMove::Crouched, [this](bool sw) { Crouch(sw); });
  subscriptions_.Add(movement.get(), &PlayerMove::Anchored, [this](bool sw) { Anchored(sw); });
  subscriptions_.Add(movement.get(), &PlayerMove::JumpAction, [this] { JumpAction(); });
  subscriptions_.Add(actions.get(), &PlayerActions::Punching, [this](bool sw) { Punching(sw); });
  subscriptions_.Add(actions.get(), &PlayerActions::Shooting, [this](bool sw) { Shooting(sw); });
  subscriptions_.Add(actions.get(), &PlayerActions::Aiming, [this](float f) { Aiming(f); });
}

void PlayerAnimations::OnDestroy() { subscriptions_.RemoveAll(); }

void PlayerAnimations::Move(engine::Vector2 axis) {
  // The magnitude is enough, since the direction is shown by turning the model.
  SetFloat("XAxis", std::fabs(axis.x));
  // A punch keeps the facing and YAxis it started with; only XAxis still follows the controls.
  if (punching) return;
  // With axis.x at 0 neither branch runs, so the character keeps facing the way it last walked.
  if (axis.x > 0.f)
    SetModel(0.f, kCenterOffsetX);
  else if (axis.x < 0.f)
    SetModel(180.f, -kCenterOffsetX);
  SetFloat("YAxis", axis.y);
}

// Facing right uses yaw 0 and centre x 0.15, facing left yaw 180 and x -0.15. The centre's y and z
// come from centerController, whose own x is replaced.
void PlayerAnimations::SetModel(float yaw, float centerX) {
  if (Model) Model->set_localEulerAngles({0.f, yaw, 0.f});
  engine::Vector3 center = centerController;
  center.x = centerX;
  if (controller) controller->set_center(center);
}

void PlayerAnimations::Crouch(bool sw) {
  if (sw == crouchState) return;
  crouchState = sw;
  SetBool("Crouch", sw);
}

void PlayerAnimations::Aiming(float f) { SetFloat("Aiming", f); }

void PlayerAnimations::Shooting(bool sw) {
  if (sw == shoot) return;
  shoot = sw;
  SetBool("Shoot", sw);
}

void PlayerAnimations::IsGrounded(bool sw) {
  if (sw == grounded) return;
  grounded = sw;
  SetBool("Grounded", sw);
  // Only the change from air to ground gets here, so Jumping stays set from JumpAction until a
  // landing is reported.
  if (sw) SetBool("Jumping", false);
}

void PlayerAnimations::JumpAction() {
  SetTrigger("Jump");
  SetBool("Jumping", true);
}

void PlayerAnimations::Anchored(bool sw) {
  if (sw == anchor) return;
  anchor = sw;
  // Clears the walk value on both press and release; the next axis event writes it again.
  SetFloat("XAxis", 0.f);
  SetBool("Anchor", sw);
}

void PlayerAnimations::Punching(bool sw) {
  if (sw == punching) return;
  punching = sw;
  SetBool("Punching", sw);
  // The flag is written before the trigger, so Punching is already true when Punch is raised.
  if (sw) SetTrigger("Punch");
}

// Like the two setters below, does nothing without an animator, so the event handlers need no
// check of their own.
void PlayerAnimations::SetBool(std::string_view parameter, bool value) {
  if (Anim) Anim->SetBool(parameter, value);
}

void PlayerAnimations::SetFloat(std::string_view parameter, float value) {
  if (Anim) Anim->SetFloat(parameter, value);
}

void PlayerAnimations::SetTrigger(std::string_view parameter) {
  if (Anim) Anim->SetTrigger(parameter);
}

}  // namespace RunAndGunCharacter
