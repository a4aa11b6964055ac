/*
 * Polls the controls and raises events in a fixed order: listeners get the new axis before a shot,
 * but a changed anchor state only after it.
 */
#include "game/sidekit/PlayerInputs.h"

#include "engine/input/Input.h"

namespace RunAndGunCharacter {

namespace {
// Any nonzero deflection counts in full: 0.3 becomes 1.
float SignOf(float value) { return value > 0.f ? 1.f : (value < 0.f ? -1.f : 0.f); }
}  // namespace

void PlayerInputs::Update() {
  using engine::Input;
  if (!IsActive) return;
  if (!Axis.empty()) {
    axis = {SignOf(Input::GetAxisRaw("Horizontal")), SignOf(Input::GetAxisRaw("Vertical"))};
    Axis.Invoke(axis);
  }
  if (!Jump.empty() && Input::GetButtonDown("Jump")) Jump.Invoke();
  if (!Shoot.empty()) Shoot.Invoke(Input::GetButton("Fire1"));
  if (!Anchor.empty()) Anchor.Invoke(Input::GetButton("Fire2"));
  if (!Punch.empty() && Input::GetButtonDown("Fire3")) Punch.Invoke();
}

}  // namespace RunAndGunCharacter
