/*
 * Switches between running and resting, with path finding on during a run and off in a rest. A run
 * ends when its time is up, the mech is reached or a blow lands; the first two toss a coin for the
 * next state, the blow forces a short rest. Contacts arrive through OnTriggerEnter, outside the
 * frame update, and change the same state and timer.
 */
#include "game/actors/enemies/Melee.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/actors/enemies/EnemyMoves.h"
#include "game/actors/enemies/PathFinder.h"

void Melee::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  state = MeleeState::None;
  SetState(MeleeState::None);
}

void Melee::Activate() {
  Enemy::Activate();
  NextEnemyState();
}

void Melee::NextEnemyState() { SetState(engine::Random::value() > 0.5f ? MeleeState::RunForward : MeleeState::Idle); }

void Melee::SetState(MeleeState newState, std::optional<float> timeOverride) {
  if (!EnemyMoves::InSession() || isDead()) return;
  state = newState;
  const EnemyData& d = enemyData();
  switch (newState) {
    case MeleeState::None:
      running = false;
      usePathFinding = false;
      break;
    case MeleeState::RunForward:
      running = true;
      timer = EnemyMoves::Draw(d.runDurationTime);
      usePathFinding = true;
      if (pathFinder && engine::Random::value() < d.randomMoveChance)
        pathFinder->GoToRandomPosition(EnemyMoves::Draw(d.randomMoveDistance));
      break;
    case MeleeState::Idle:
      timer = timeOverride ? *timeOverride : EnemyMoves::Draw(d.idleDurationTime);
      // A spell this short skips the rest; the nested call has turned path finding on, so the else
      // must not turn it off.
      if (std::abs(timer) < 0.01f) SetState(MeleeState::RunForward);
      else usePathFinding = false;
      break;
  }
}

void Melee::UpdateEnemy() {
  running = false;
  switch (state) {
    case MeleeState::RunForward: {
      const bool timeUp = EnemyMoves::CountDown(*this);
      // The run's time passes during the random walk too, so a walk that outlasts it is followed
      // by a new choice at once.
      if (MovingRandom()) break;
      if (timeUp || GetDistToPlayer() < kReachedDistance) {
        usePathFinding = false;
        NextEnemyState();
      } else {
        running = true;
        EnemyMoves::StepForward(*this);
      }
      break;
    }
    case MeleeState::Idle:
      if (EnemyMoves::CountDown(*this)) NextEnemyState();
      else LookAtPlayer();
      break;
    case MeleeState::None:
      break;
  }
  if (animator) animator->SetBool("runForward", running);
}

void Melee::OnTriggerEnter(engine::Collider& other) {
  Enemy::OnTriggerEnter(other);
  if (isDead()) return;
  if (EnemyMoves::IsObstacle(other)) {
    if (!usePathFinding) NextEnemyState();
    return;
  }
  // The blow below sets Idle, so a contact during the rest does no damage.
  if (state != MeleeState::RunForward) return;
  IPlayer* mech = EnemyMoves::PlayerIn(other);
  if (!mech) return;
  mech->DoDamage(enemyData().meleeDamage, DamageType::Melee);
  const Game* game = Game::Instance();
  // The touched collider may be a child part, so the mech's own position is preferred for the
  // push.
  const engine::Transform* from = game && game->playerTransform() ? game->playerTransform() : &other.transform();
  const engine::Vector3 away = (transform().position() - from->position()).normalized();
  PushBack(away * enemyData().pushBackForce);
  SetState(MeleeState::Idle, kRestAfterHit);
}

void Melee::OnDeath() { EnemyMoves::Die(*this); }
