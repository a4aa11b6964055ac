#pragma once

#include "engine/math/Vector3.h"
#include "game/actors/DamageType.h"

namespace engine {
class Transform;
}
class EnemyData;

// What the run session, the weapons, the bullets and the enemies ask of the player's mech. The
// mech's component implements it next to its engine base (Game::SetPlayer takes the component).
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
  // Hit points; the setter keeps them within [0, maxHp()].
  virtual int hp() const = 0;
  virtual void set_hp(int value) = 0;
  // The maximum with the abilities' hpMax bonus, and the base before it.
  virtual int maxHp() const = 0;
  virtual int baseMaxHp() const = 0;
  // Plays the heal effect (every heal calls it).
  virtual void ShowHealthVfx() = 0;
};
