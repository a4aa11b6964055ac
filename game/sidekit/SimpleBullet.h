#pragma once

#include "game/sidekit/Ammo.h"

namespace RunAndGunCharacter {

// A bullet that flies straight along its right vector.
class SimpleBullet : public Ammo {
 public:
  float Speed = 10.f;  // units per second

  void Shoot(const engine::Transform& origin) override;
};

}  // namespace RunAndGunCharacter
