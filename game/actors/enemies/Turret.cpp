/*
 * Drives a fixed gun that alternates between idle spells and bursts, both timed by the shared
 * enemy timer. UpdateEnemy counts the spell down, picks the next state and passes the firing flag
 * to the weapon; the weapon's shoot callback, hooked up in Awake, then comes back to DoShootAnim
 * for sound and animation.
 */
#include "game/actors/enemies/Turret.h"

#include "engine/core/Debug.h"
#include "game/actors/enemies/EnemyMoves.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundFxManager.h"

void ShowTurretModel(engine::GameObject* aliveGO, engine::GameObject* deathGO, bool alive) {
  if (deathGO) deathGO->SetActive(!alive);
  if (aliveGO) aliveGO->SetActive(alive);
}

void Turret::Awake() {
  Enemy::Awake();
  if (!weapon) {
    engine::Debug::LogError("Turret: " + gameObject().name() + " has no weapon");
    return;
  }
  engine::Ref<Turret> self(this);
  // The callback already on the weapon is kept and run first. The turret is held through a Ref
  // that is tested at each shot, as the callback belongs to the weapon and not to the turret.
  weapon->OnShootCallback = [previous = weapon->OnShootCallback, self] {
    if (previous) previous();
    if (self) self->DoShootAnim();
  };
}

void Turret::DoShootAnim() {
  if (SoundFxManager* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::TankShot);
  if (animator) animator->SetTrigger("shoot");
}

void Turret::OnEnable() {
  Enemy::OnEnable();
  if (!initialized) return;
  ShowTurretModel(aliveGO.get(), deathGO.get(), true);
  SetState(TurretState::Idle);
}

void Turret::Activate() {
  Enemy::Activate();
  SetState(TurretState::Idle);
}

void Turret::SetState(TurretState newState) {
  if (!EnemyMoves::InSession()) return;
  state = newState;
  switch (newState) {
    case TurretState::None:
      break;
    case TurretState::Shoot:
      shooting = false;
      timer = EnemyMoves::Draw(enemyData().attackDurationRange);
      break;
    case TurretState::Idle:
      timer = EnemyMoves::Draw(enemyData().idleDurationTime);
      break;
    default:
      engine::Debug::Log(EnumText::Name(newState) + " state not implemented");
      break;
  }
}

void Turret::UpdateEnemy() {
  shooting = false;
  LookAtPlayer();
  if (state == TurretState::Shoot) {
    // The frame that ends the burst leaves shooting false, so the weapon stops at once.
    if (EnemyMoves::CountDown(*this)) SetState(TurretState::Idle);
    else shooting = true;
  } else if (state == TurretState::Idle && EnemyMoves::CountDown(*this)) {
    // Range is tested just once per idle spell. With the mech too far away, Idle is set again to
    // draw a fresh wait.
    SetState(GetDistToPlayer() < enemyData().attackDistance ? TurretState::Shoot : TurretState::Idle);
  }
  if (weapon) weapon->firing = shooting;
}

void Turret::OnDeath() {
  Enemy::OnDeath();
  ShowTurretModel(aliveGO.get(), deathGO.get(), false);
  if (weapon) weapon->firing = false;
}
