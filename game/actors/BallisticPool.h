#pragma once

#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/data/Enums.h"
#include "game/foundation/PoolBase.h"

class Bullet;
class Shooter;

// The fixed pool of the bullets of one kind.
class BallisticPool : public PoolBase {
 public:
  BulletType bulletType = BulletType::Bullet;

  // Launches the next bullet from `pos` along `rot`: its shooter, first-frame flag and layer
  // (23 for the mech's, 22 for the rest), and its target: the one given, else for an enemy-side
  // bullet the point ahead at the mech's distance. Null when the pool cannot give one.
  Bullet* OnShoot(Shooter* shooter, engine::Vector3 pos, engine::Quaternion rot);
  Bullet* OnShoot(Shooter* shooter, engine::Vector3 pos, engine::Quaternion rot, engine::Vector3 targetPos);

 private:
  Bullet* Launch(Shooter* shooter, engine::Vector3 pos, engine::Quaternion rot, std::optional<engine::Vector3> targetPos);
};
