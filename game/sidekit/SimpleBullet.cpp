/*
 * Runs Ammo's shot first, then sets the velocity from the resulting orientation.
 */
#include "game/sidekit/SimpleBullet.h"

namespace RunAndGunCharacter {

void SimpleBullet::Shoot(const engine::Transform& origin) {
  Ammo::Shoot(origin);
  if (rbody) rbody->set_velocity(transform().right() * Speed);
}

}  // namespace RunAndGunCharacter
