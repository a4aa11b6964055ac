#pragma once

#include "engine/math/Vector3.h"
#include "game/actors/DamageType.h"

namespace engine {
class Transform;
}
class EnemyData;

// What the run session, the weapons and the bullets ask of the player's mech. The mech's
// component implements it next to its engine base (Game::SetPlayer takes the component).
class IPlayer {
 public:
  virtual ~IPlayer() = default;

  virtual bool isDead() const = 0;
  // Every hit on the mech.
  virtual void DoDamage(int damage, DamageType damageType) = 0;
  // The damage of one of the mech's bullets against an enemy of that data.
  virtual int GetDamage(bool& critical, const EnemyData& enemyData) = 0;
  // The locked target while standing still; null while moving.
  virtual engine::Transform* cachedTarget() const = 0;
  // The right axis of the mech's model (the side offset of a front shot).
  virtual engine::Vector3 modelRight() const = 0;
};
