/*
 * Flies the enemy by a single heading angle, flyTime, which each running frame turns by curveSize
 * and makes into both the facing and the step. Coin tosses pick between idling and running until a
 * run comes up, and the timer does not end a run. CheckLimits goes first in the update, so a new
 * heading toward the mech already steers that frame's step.
 */
#include "game/actors/enemies/FlyingMelee.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "game/actors/Game.h"
#include "game/actors/enemies/EnemyMoves.h"

void FlyingMelee::Awake() {
  Enemy::Awake();
  // Half the wider horizontal side serves as the margin for the map check: a box of 2 by 3 gives
  // 1.5.
  if (const auto* box = GetComponent<engine::BoxCollider>()) colliderSize = std::max(box->size().x, box->size().z) * 0.5f;
}

void FlyingMelee::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  state = FlyingMeleeState::None;
  NextEnemyState();
  flyTime = static_cast<float>(engine::Random::Range(0, 360)) * engine::Mathf::Deg2Rad;
}

void FlyingMelee::Activate() {
  Enemy::Activate();
  NextEnemyState();
}

void FlyingMelee::NextEnemyState() {
  SetState(engine::Random::value() > 0.5f ? FlyingMeleeState::RunForward : FlyingMeleeState::Idle);
}

void FlyingMelee::SetState(FlyingMeleeState newState) {
  if (!EnemyMoves::InSession() || isDead()) return;
  state = newState;
  if (newState == FlyingMeleeState::RunForward) {
    running = true;
    timer = EnemyMoves::Draw(enemyData().runDurationTime);
  } else if (newState == FlyingMeleeState::Idle) {
    timer = EnemyMoves::Draw(enemyData().idleDurationTime);
  }
}

float FlyingMelee::GetAngleToPlayer() const {
  const Game* game = Game::Instance();
  const engine::Transform* mech = game ? game->playerTransform() : nullptr;
  // Without a mech the present heading comes back, so CheckLimits leaves the course as it is.
  if (!mech) return flyTime * engine::Mathf::Rad2Deg;
  const engine::Vector3 d = mech->position() - transform().position();
  // x goes before z because yaw 0 faces along z: a mech straight to the left, d = (-1, 0, 0),
  // gives -90, returned as 270.
  const float degrees = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
  return degrees < 0.f ? degrees + 360.f : degrees;
}

void FlyingMelee::CheckLimits() {
  if (!IsLeavingMap(colliderSize)) return;
  if (engine::Random::value() <= 0.5f) curveSize = -curveSize;
  // The angle comes in degrees; the heading is kept in radians.
  flyTime = GetAngleToPlayer() * engine::Mathf::Deg2Rad;
}

void FlyingMelee::UpdateEnemy() {
  CheckLimits();
  running = false;
  if (state == FlyingMeleeState::RunForward) {
    const float dt = engine::Time::deltaTime;
    flyTime += curveSize * dt;
    const engine::Vector3 facing{std::sin(flyTime), 0.f, std::cos(flyTime)};
    transform().set_rotation(engine::Quaternion::LookRotation(facing));
    transform().set_position(transform().position() + facing * enemyData().speed * dt);
    running = true;
  } else if (state == FlyingMeleeState::Idle && EnemyMoves::CountDown(*this)) {
    NextEnemyState();
  }
}

void FlyingMelee::OnTriggerEnter(engine::Collider& other) {
  Enemy::OnTriggerEnter(other);
  EnemyMoves::HurtOnContact(*this, other);
}

void FlyingMelee::OnDeath() { EnemyMoves::Die(*this); }
