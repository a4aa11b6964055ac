/*
 * Moves the character from PlayerInputs events; without axis events neither gravity nor movement
 * runs. Each Move updates the vertical speed, settles the crouch state, moves the controller and
 * then reports whether it is grounded. Jump only starts a timed phase that ApplyGravity reads, and
 * PlayerActions' Punching event locks movement.
 */
#include "game/sidekit/PlayerMove.h"

#include "engine/core/Time.h"
#include "game/sidekit/PlayerActions.h"
#include "game/sidekit/PlayerInputs.h"

namespace RunAndGunCharacter {

void PlayerMove::Awake() {
  if (!inputs) inputs = GetComponent<PlayerInputs>();
  if (!actions) actions = GetComponent<PlayerActions>();
  if (!controller) controller = GetComponent<engine::CharacterController>();
  RegisterMethod("EndJump", [this] { EndJump(); });
}

void PlayerMove::Start() {
  subscriptions_.Add(inputs.get(), &PlayerInputs::Axis, [this](engine::Vector2 axis) { Move(axis); });
  subscriptions_.Add(inputs.get(), &PlayerInputs::Jump, [this] { Jump(); });
  subscriptions_.Add(inputs.get(), &PlayerInputs::Anchor, [this](bool sw) { Anchor(sw); });
  subscriptions_.Add(actions.get(), &PlayerActions::Punching, [this](bool sw) { Punching(sw); });
}

void PlayerMove::OnDestroy() { subscriptions_.RemoveAll(); }

void PlayerMove::Move(engine::Vector2 axis) {
  // Runs before the lock check, so vertical speed keeps updating during a punch although the
  // controller stays put.
  ApplyGravity();
  if (lockMove || !controller) return;
  const bool wantsCrouch = axis.x == 0.f && axis.y < 0.f && grounded() && !anchored;
  if (wantsCrouch != crouch) {
    crouch = wantsCrouch;
    Crouched.Invoke(crouch);
  }
  move.x = anchored && grounded() ? 0.f : Speed * axis.x;
  const engine::CollisionFlags flags = controller->Move(move * engine::Time::deltaTime);
  IsGrounded.Invoke(controller->isGrounded());
  // Requiring upward speed keeps a contact above from cancelling a fall already under way.
  if (engine::Any(flags & engine::CollisionFlags::Above) && move.y > 0.f) {
    CancelInvoke("EndJump");  // the head hit something: the jump ends here
    jumping = false;
    move.y = 0.f;
  }
}

void PlayerMove::ApplyGravity() {
  // Returns before the grounded check, which would otherwise reset the speed to -1 on the take-off
  // frame.
  if (jumping) {
    move.y = JumpSpeed;
    return;
  }
  if (move.y > -MaxGravity)
    move.y -= GravityForce * engine::Time::deltaTime;
  else
    move.y = -MaxGravity;
  // Discards built-up fall speed, so walking off a ledge starts at 1 unit per second downwards.
  if (grounded()) move.y = -1.f;
}

void PlayerMove::Jump() {
  if (!grounded()) return;
  JumpAction.Invoke();
  jumping = true;
  // A timer left from an earlier jump would end this one too soon.
  CancelInvoke("EndJump");
  Invoke("EndJump", JumpTime);
}

void PlayerMove::EndJump() { jumping = false; }

void PlayerMove::Anchor(bool sw) {
  if (sw == anchored) return;
  anchored = sw;
  Anchored.Invoke(anchored);
}

void PlayerMove::Punching(bool sw) { lockMove = sw; }

}  // namespace RunAndGunCharacter
