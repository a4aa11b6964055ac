/*
 * Drives a launcher that waits out an idle spell, fires one salvo and holds the shoot state for a
 * fixed time. SetState arms the timer and clears the shot flag, and UpdateEnemy fires on the first
 * shoot frame and counts down; unlike Turret it goes from Idle to Shoot without a range test.
 */
#include "game/actors/enemies/TurretRadar.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/actors/enemies/EnemyMoves.h"
#include "game/actors/enemies/Turret.h"
#include "game/foundation/EnumText.h"

void TurretRadar::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  ShowTurretModel(aliveGO.get(), deathGO.get(), true);
  SetState(TurretState::Idle);
}

void TurretRadar::Activate() {
  Enemy::Activate();
  SetState(TurretState::Idle);
  // Shortens the idle time just drawn: a draw of 3 seconds becomes anything from 0 to 3. It has to
  // follow SetState, which would overwrite it.
  timer = engine::Random::Range(0.f, timer);
}

void TurretRadar::SetState(TurretState newState) {
  if (!EnemyMoves::InSession()) return;
  state = newState;
  switch (newState) {
    case TurretState::None:
      break;
    case TurretState::Shoot:
      timer = shootTime;
      shot = false;
      break;
    case TurretState::Idle:
      timer = EnemyMoves::Draw(enemyData().idleDurationTime);
      break;
    default:
      engine::Debug::Log(EnumText::Name(newState) + " state not implemented");
      break;
  }
}

void TurretRadar::UpdateEnemy() {
  LookAtPlayer();
  if (state == TurretState::Shoot) {
    // The flag holds the spell to one salvo, though this branch runs on every frame until the
    // timer ends.
    if (!shot) {
      shot = true;
      DeployNukeRandomTarget(targeted);
      if (animator) animator->SetTrigger("shoot");
    }
    if (EnemyMoves::CountDown(*this)) SetState(TurretState::Idle);
  } else if (state == TurretState::Idle && EnemyMoves::CountDown(*this)) {
    SetState(TurretState::Shoot);
  }
}

void TurretRadar::OnDeath() {
  Enemy::OnDeath();
  if (deathPrefab) {
    engine::GameObject* effect = engine::Instantiate(deathPrefab, transform().position(), transform().rotation());
    if (effect) engine::Destroy(effect, kDeathEffectTime);
  }
  ShowTurretModel(aliveGO.get(), deathGO.get(), false);
}
