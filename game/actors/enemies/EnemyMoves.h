#pragma once

#include "engine/math/Vector2.h"

namespace engine {
class Collider;
}
class Enemy;
class IPlayer;

// The small steps every regular enemy kind shares: drawing a spell from a data range, counting
// down the state timer, stepping along its facing, telling what a contact touched, the contact
// hit of the ramming kinds and the end of a death.
class EnemyMoves {
 public:
  // A uniform draw between the range's two values.
  static float Draw(engine::Vector2 range);
  // The frame time off the enemy's timer; true once it has run out.
  static bool CountDown(Enemy& enemy);
  // Along the facing by the data's speed, unless the model's animation moves the enemy.
  static void StepForward(Enemy& enemy);
  // The mech whose body (not its bullet trigger) the collider is, so that one contact is one hit.
  static IPlayer* PlayerIn(engine::Collider& other);
  // A wall or water block on the collider or a parent.
  static bool IsObstacle(engine::Collider& other);
  // The stage's exit gate on the collider or a parent.
  static bool IsStageExit(engine::Collider& other);
  // A touched mech takes the data's melee damage (every contact, no pause between them).
  static void HurtOnContact(const Enemy& enemy, engine::Collider& other);
  // The death of a regular kind: nothing when already dead, else the base death (loot and
  // removal), then no hit points left, the gun stopped and the death clip asked for.
  static void Die(Enemy& enemy);
  // State changes wait for a run session.
  static bool InSession();
};
