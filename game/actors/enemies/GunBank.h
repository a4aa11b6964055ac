#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/actors/Weapon.h"

class EnemyData;

// The guns of a transforming boss: each fires along its own facing with the data's pattern, and
// they come on one after another.
class GunBank {
 public:
  static constexpr float kStagger = 0.1f;

  std::vector<engine::Ref<Weapon>> weapons;

  // Every gun shoots along its own facing.
  void ShootForward();
  // The data's pattern and rate on every gun.
  void Setup(const EnemyData& d);
  // Restarts the owner's routine "EnableFiring" that switches the guns on one by one, kStagger
  // apart.
  void EnableFiring(engine::Behaviour& owner);
  // Stops that routine and switches every gun off.
  void DisableFiring(engine::Behaviour& owner);

 private:
  engine::Routine Stagger();
};
