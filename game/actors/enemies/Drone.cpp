/*
 * Switches the enemy between advancing, shooting and idling on one timer. SetState draws the
 * duration, and UpdateEnemy counts it down, picks the next state and passes the flags to the
 * weapon and the animator. UpdateEnemy enters Shooting just from an Idle that ends with the mech
 * within attackDistance; otherwise NextEnemyState picks RunForward or Idle at random.
 */
#include "game/actors/enemies/Drone.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/actors/enemies/EnemyMoves.h"
#include "game/stage/StageManager.h"

void Drone::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  state = DroneState::None;
  NextEnemyState();
}

void Drone::Activate() {
  Enemy::Activate();
  NextEnemyState();
}

void Drone::NextEnemyState() { SetState(engine::Random::value() > 0.5f ? DroneState::RunForward : DroneState::Idle); }

void Drone::SetState(DroneState newState) {
  if (!EnemyMoves::InSession() || isDead()) return;
  state = newState;
  const EnemyData& d = enemyData();
  switch (newState) {
    case DroneState::RunForward:
      running = true;
      timer = EnemyMoves::Draw(d.runDurationTime);
      usePathFinding = true;
      break;
    case DroneState::Shooting:
      shooting = true;
      timer = EnemyMoves::Draw(d.attackDurationRange);
      break;
    case DroneState::Idle:
      timer = EnemyMoves::Draw(d.idleDurationTime);
      break;
    case DroneState::None:
      break;
  }
}

void Drone::CheckLimits() {
  StageManager* stages = StageManager::Instance();
  if (!stages) return;
  const engine::Vector3 p = transform().position();
  // Rows are keyed by whole z. Rounding down puts -0.5 in row -1, where a plain cast would give 0;
  // a row without an entry has no side limits here.
  const auto row = stages->stageEdges.find(static_cast<int>(std::floor(p.z)));
  if (row == stages->stageEdges.end()) return;
  const auto left = static_cast<float>(row->second.x);
  const auto right = static_cast<float>(row->second.y);
  if (p.x >= right - kSideMargin || p.x <= left + kSideMargin) LookAtPlayer();
}

void Drone::UpdateEnemy() {
  CheckLimits();
  // The flags are rebuilt each frame: a state that goes on raises its own again, and SetState
  // raises it on the frame of a change.
  shooting = running = false;
  const float dist = GetDistToPlayer();
  switch (state) {
    case DroneState::RunForward:
      // CountDown stands first so that the timer is spent on each running frame, even one that
      // ends because the mech is close.
      if (EnemyMoves::CountDown(*this) || dist < kCloseDistance) {
        usePathFinding = false;
        NextEnemyState();
      } else {
        running = true;
        EnemyMoves::StepForward(*this);
      }
      break;
    case DroneState::Shooting:
      if (EnemyMoves::CountDown(*this)) {
        NextEnemyState();
      } else {
        shooting = true;
        LookAtPlayer();
      }
      break;
    case DroneState::Idle:
      // The chain calls CountDown once a frame; a second call would spend the time twice.
      if (!EnemyMoves::CountDown(*this)) LookAtPlayer();
      else if (dist < enemyData().attackDistance) SetState(DroneState::Shooting);
      else NextEnemyState();
      break;
    case DroneState::None:
      break;
  }
  // Comes before the animator check, so a drone without an animator still fires and stops.
  if (weapon) weapon->firing = shooting;
  if (!animator) return;
  animator->SetBool("shooting", shooting);
  animator->SetBool("runForward", running);
}

void Drone::OnTriggerEnter(engine::Collider& other) {
  Enemy::OnTriggerEnter(other);
  if (isDead() || !EnemyMoves::IsStageExit(other)) return;
  SetState(DroneState::Idle);
  LookAtPlayer();
}

void Drone::OnDeath() { EnemyMoves::Die(*this); }
