#pragma once

#include "engine/math/Vector3.h"
#include "game/data/Enums.h"

class EnemyData;

// What the weapons and the bullets ask of an enemy. The enemy's component implements it, so a
// bullet finds it among the parents of the collider it hit.
class IEnemy {
 public:
  virtual ~IEnemy() = default;

  virtual bool isDead() const = 0;
  virtual const EnemyData& enemyData() const = 0;
  virtual void PushBack(engine::Vector3 force) = 0;
  // Harm from one of the mech's bullets.
  virtual void DoDamage(int damage, bool critical) = 0;
  // The damage that this enemy's bullet, explosion or flame of that kind deals to the mech.
  virtual int GetDamage(BulletType bType) const = 0;
  // The blast radius of this enemy's explosive of that kind.
  virtual float GetAttackRadius(BulletType bType) const = 0;
};
