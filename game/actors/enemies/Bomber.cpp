/*
 * Moves the boss along its heading and drops a mine when bombTime runs out. The heading is a
 * diagonal on enabling, is turned back at the stage's limits before each step, and bounces when
 * the boss touches an IBulletWall.
 */
#include "game/actors/enemies/Bomber.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/actors/IBulletWall.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/SuperMine.h"

void Bomber::Awake() {
  Enemy::Awake();
  isBoss = true;
}

void Bomber::OnEnable() {
  Enemy::OnEnable();
  if (initialized) SetRandomRotation();
}

float Bomber::GetSpeedBuff() const {
  const engine::Vector2 range = enemyData().runDurationTime;
  // Hit points not above zero are refused at load; such a Bomber keeps its full-health factor.
  const float health = maxHp() > 0 ? static_cast<float>(hp()) / static_cast<float>(maxHp()) : 1.f;
  // Health is the blend factor, so y comes first: with x 1 and y 3, half health gives 2.
  return engine::Mathf::Lerp(range.y, range.x, health);
}

void Bomber::DropBomb() {
  ObstacleManager* obstacles = ObstacleManager::Instance();
  if (!obstacles) return;
  PoolItem* item = obstacles->OnShowPoolItem(ObstacleType::SuperMine, transform().position(), engine::Quaternion::identity());
  // The cast of a null item is null too, so setup is skipped when the pool gives nothing.
  if (auto* mine = dynamic_cast<SuperMine*>(item)) mine->Setup(this, enemyData().attackTellTime, enemyData().bulletCount);
}

void Bomber::UpdateEnemy() {
  const float dt = engine::Time::deltaTime;
  BossMoves::KeepInside(*this, margin);
  // With animLocomotion this code makes no step, but the limits and the mines still apply.
  if (!animLocomotion)
    transform().set_position(transform().position() + transform().forward() * (enemyData().speed * dt * GetSpeedBuff()));
  // Starts at 0, so the first mine falls on the first update.
  bombTime -= dt;
  if (bombTime > 0.f) return;
  DropBomb();
  const engine::Vector2 range = enemyData().attackDurationRange;
  bombTime = engine::Random::Range(range.x, range.y);
}

void Bomber::OnTriggerEnter(engine::Collider& other) {
  if (isDead()) return;
  Enemy::OnTriggerEnter(other);
  if (other.GetComponentInParent<IBulletWall>()) RotateOnCollision(other);
  BossMoves::ContactHit(*this, other, lastHitTime);
}
