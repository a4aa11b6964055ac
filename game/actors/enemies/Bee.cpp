/*
 * Alternates two timed states: in Idle the bee keeps turning to the mech, and in RunForward it
 * flies straight along the heading it had when Idle ended. SetState draws each duration and
 * UpdateEnemy counts it down, checking the map's limits first so that a dash is broken off before
 * its next step.
 */
#include "game/actors/enemies/Bee.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/actors/enemies/EnemyMoves.h"

void Bee::Awake() {
  Enemy::Awake();
  // Half the longer horizontal side stands for the body's radius: a box of 1 by 2 gives 1.
  if (const auto* box = GetComponent<engine::BoxCollider>()) colliderSize = std::max(box->size().x, box->size().z) * 0.5f;
}

void Bee::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  state = BeeState::None;
  SetState(BeeState::Idle);
}

void Bee::Activate() {
  Enemy::Activate();
  SetState(BeeState::Idle);
  // Bees woken together dash at different moments.
  timer = engine::Random::Range(0.f, timer);
}

void Bee::SetState(BeeState newState) {
  if (!EnemyMoves::InSession() || isDead()) return;
  state = newState;
  if (newState == BeeState::RunForward) {
    running = true;
    // totalRunTime keeps the full length for DashProgress: 2 s drawn with 0.5 s left is 0.75.
    timer = totalRunTime = EnemyMoves::Draw(enemyData().runDurationTime);
  } else if (newState == BeeState::Idle) {
    timer = EnemyMoves::Draw(enemyData().idleDurationTime);
  }
}

void Bee::CheckLimits() {
  if (IsLeavingMap(colliderSize)) SetState(BeeState::Idle);
}

float Bee::DashProgress() const { return totalRunTime > 0.f ? (totalRunTime - timer) / totalRunTime : 1.f; }

void Bee::UpdateEnemy() {
  CheckLimits();
  running = false;
  if (state == BeeState::RunForward) {
    // The result is acted on after the step, so the last frame of a dash still moves.
    const bool done = EnemyMoves::CountDown(*this);
    const float speed = speedCurve.Evaluate(DashProgress()) * enemyData().speed;
    transform().set_position(transform().position() + transform().forward() * speed * engine::Time::deltaTime);
    running = true;
    if (done) SetState(BeeState::Idle);
  } else if (state == BeeState::Idle) {
    const bool done = EnemyMoves::CountDown(*this);
    LookAtPlayer();
    if (done) SetState(BeeState::RunForward);
  }
}

void Bee::OnTriggerEnter(engine::Collider& other) {
  Enemy::OnTriggerEnter(other);
  EnemyMoves::HurtOnContact(*this, other);
}

void Bee::OnDeath() { EnemyMoves::Die(*this); }
