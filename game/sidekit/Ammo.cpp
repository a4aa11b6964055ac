/*
 * Places a bullet at an origin and switches it on, then off again through one delayed call that is
 * cancelled whenever the bullet is switched off or shot again.
 */
#include "game/sidekit/Ammo.h"

namespace RunAndGunCharacter {

void Ammo::Awake() {
  if (!render) render = GetComponent<engine::Renderer>();
  if (!rbody) rbody = GetComponent<engine::Rigidbody>();
  if (!col) col = GetComponent<engine::Collider>();
  RegisterMethod("EndLifeTime", [this] { SetBulletState(false); });
  SetBulletState(false);
}

void Ammo::SetBulletState(bool sw) {
  if (!sw) CancelInvoke("EndLifeTime");
  if (rbody) {
    rbody->set_isKinematic(!sw);
    rbody->set_detectCollisions(sw);
  }
  if (render) render->set_enabled(sw);
  if (col) col->set_enabled(sw);
}

void Ammo::Shoot(const engine::Transform& origin) {
  // Drops the timer of an earlier shot. With a LifeTime of 1, a bullet shot again after 0.8
  // seconds would otherwise vanish 0.2 seconds later.
  CancelInvoke("EndLifeTime");
  transform().SetPositionAndRotation(origin.position(), origin.rotation());
  Invoke("EndLifeTime", LifeTime);
  SetBulletState(true);
}

}  // namespace RunAndGunCharacter
