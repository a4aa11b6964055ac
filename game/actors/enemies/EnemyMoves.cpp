/*
 * Changes the enemy passed in and keeps nothing itself: the countdown lowers its timer, the step
 * moves its transform, and the contact and death helpers ask isDead first, so a dead enemy neither
 * hurts the mech nor dies again.
 */
#include "game/actors/enemies/EnemyMoves.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/actors/Game.h"
#include "game/actors/IBulletWall.h"
#include "game/actors/IPlayer.h"
#include "game/actors/enemies/Enemy.h"
#include "game/stage/Obstacle.h"

float EnemyMoves::Draw(engine::Vector2 range) { return engine::Random::Range(range.x, range.y); }

bool EnemyMoves::CountDown(Enemy& enemy) {
  enemy.timer -= engine::Time::deltaTime;
  // The timer keeps falling below zero until a state change draws a new one: 0.01 left in a frame
  // of 0.02 gives -0.01 and true.
  return enemy.timer <= 0.f;
}

void EnemyMoves::StepForward(Enemy& enemy) {
  if (enemy.animLocomotion) return;
  engine::Transform& t = enemy.transform();
  t.set_position(t.position() + t.forward() * enemy.enemyData().speed * engine::Time::deltaTime);
}

IPlayer* EnemyMoves::PlayerIn(engine::Collider& other) {
  return other.isTrigger() ? nullptr : other.GetComponentInParent<IPlayer>();
}

bool EnemyMoves::IsObstacle(engine::Collider& other) { return other.GetComponentInParent<Obstacle>() != nullptr; }

bool EnemyMoves::IsStageExit(engine::Collider& other) {
  const IBulletWall* wall = other.GetComponentInParent<IBulletWall>();
  return wall && wall->isStageExit();
}

void EnemyMoves::HurtOnContact(const Enemy& enemy, engine::Collider& other) {
  if (enemy.isDead()) return;
  if (IPlayer* mech = PlayerIn(other)) mech->DoDamage(enemy.enemyData().meleeDamage, DamageType::Melee);
}

void EnemyMoves::Die(Enemy& enemy) {
  if (enemy.isDead()) return;
  // The qualified call skips the virtual OnDeath, whose overrides come back to Die and would
  // recurse.
  enemy.Enemy::OnDeath();
  enemy.set_hp(0);
  if (enemy.weapon) enemy.weapon->firing = false;
  if (enemy.animator) enemy.animator->SetTrigger("death");
}

bool EnemyMoves::InSession() { return Game::Instance() != nullptr; }
