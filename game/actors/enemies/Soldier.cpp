/*
 * Picks and plays out the soldier's states, timing them with one timer. An idle spell that runs
 * out leads to a run, a melee attack, a throw, a shot with or without a warning, or more idling,
 * depending on chance, distance, sight and weapon. Each frame clears the running and shooting
 * flags, lets the current state set them again and then passes them to the weapon or flame and the
 * animator, so a state change shows in the same frame.
 */
#include "game/actors/enemies/Soldier.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/actors/enemies/EnemyMoves.h"
#include "game/actors/enemies/PathFinder.h"
#include "game/foundation/EnumText.h"

void Soldier::Awake() {
  Enemy::Awake();
  if (!weapon) return;
  engine::Ref<Soldier> self(this);
  // The callback is held by the weapon and may outlast the soldier, so it checks a reference
  // before touching it; the earlier callback still runs first.
  weapon->OnShootCallback = [previous = weapon->OnShootCallback, self] {
    if (previous) previous();
    if (self) self->showAimIndicator = false;
  };
}

void Soldier::OnEnable() {
  // Effect and flag are reset together, and before the early return, because SetFlameActive does
  // nothing when the flag already matches.
  if (flameVfx) flameVfx->Stop();
  isFlameActivated = false;
  Enemy::OnEnable();
  if (!initialized) return;
  showAimIndicator = false;
  state = SoldierState::None;
  const EnemyData& d = enemyData();
  // Without a warning the soldier may turn while it shoots; with one, it holds its facing and the
  // gun shoots along it.
  canAimWhileShooting = d.attackTellTime < 0.01f;
  if (!canAimWhileShooting && weapon) weapon->shootForward = true;
  const bool grenades = d.bulletType == BulletType::Grenade || d.bulletType == BulletType::NapalmGrenade;
  grenadeThrower = grenades && !weapon;
}

void Soldier::Activate() {
  Enemy::Activate();
  NextEnemyState();
}

void Soldier::NextEnemyState() {
  if (IsMelee() && GetDistToPlayer() < enemyData().attackDistance) {
    SetState(SoldierState::MeleeAttack);
    return;
  }
  const float r = engine::Random::value();
  // A soldier that cannot move idles whatever the draw.
  SetState(r > 0.5f && canMove ? SoldierState::RunForward : SoldierState::Idle);
}

void Soldier::SetState(SoldierState newState, bool forceRandom) {
  if (!EnemyMoves::InSession() || isDead()) return;
  state = newState;
  const EnemyData& d = enemyData();
  switch (newState) {
    case SoldierState::Idle:
      timer = EnemyMoves::Draw(d.idleDurationTime);
      usePathFinding = false;
      showAimIndicator = false;
      break;
    case SoldierState::Shooting:
      timer = EnemyMoves::Draw(d.attackDurationRange);
      shooting = true;
      usePathFinding = false;
      break;
    case SoldierState::GrenadeThrow:
      usePathFinding = false;
      timer = kGrenadeCap;
      break;
    case SoldierState::RunForward:
      if (!canMove) {
        SetState(SoldierState::Idle);
        // Returning here keeps the run's settings from overwriting those of Idle.
        return;
      }
      running = true;
      timer = EnemyMoves::Draw(d.runDurationTime);
      usePathFinding = true;
      showAimIndicator = false;
      if (forceRandom && pathFinder) pathFinder->GoToRandomPosition(EnemyMoves::Draw(d.randomMoveDistance));
      break;
    case SoldierState::MeleeAttack:
      timer = EnemyMoves::Draw(d.attackDurationRange);
      break;
    case SoldierState::Telling:
      timer = d.attackTellTime;
      usePathFinding = false;
      showAimIndicator = true;
      break;
    case SoldierState::None:
      break;
  }
}

bool Soldier::CanSeePlayer() { return IsFlamer() || grenadeThrower || Enemy::CanSeePlayer(); }

void Soldier::UpdateEnemy() {
  running = shooting = false;
  const float dist = GetDistToPlayer();
  switch (state) {
    case SoldierState::Idle:
      UpdateIdle(dist);
      break;
    case SoldierState::Shooting:
      if (EnemyMoves::CountDown(*this)) {
        SetState(SoldierState::Idle);
      } else {
        shooting = true;
        if (canAimWhileShooting) LookAtPlayer();
      }
      break;
    case SoldierState::GrenadeThrow:
      LookAtPlayer();
      if (EnemyMoves::CountDown(*this)) NextEnemyState();
      break;
    case SoldierState::RunForward:
      UpdateRun(dist);
      break;
    case SoldierState::MeleeAttack:
      LookAtPlayer();
      // The exit lies farther out than the entry: with a distance of 2 the attack starts below 2
      // and breaks off above 2.2, so small moves do not flip the state.
      if (EnemyMoves::CountDown(*this) || dist > 1.1f * enemyData().attackDistance) NextEnemyState();
      break;
    case SoldierState::Telling: {
      const bool done = EnemyMoves::CountDown(*this);
      // In the last kAimFreeze seconds the indicator goes dark and the soldier stops turning, so
      // it shoots where it last aimed.
      showAimIndicator = timer > kAimFreeze;
      if (done) SetState(SoldierState::Shooting);
      else if (timer > kAimFreeze) LookAtPlayer();
      break;
    }
    default:
      engine::Debug::Log("undefined state " + EnumText::Name(state));
      break;
  }
  UpdateOutputs();
}

void Soldier::UpdateIdle(float dist) {
  if (!EnemyMoves::CountDown(*this)) {
    LookAtPlayer();
    return;
  }
  const EnemyData& d = enemyData();
  // The random move is tried before range and sight, so even a soldier with a clear shot may walk
  // off first.
  if (canMove && engine::Random::value() < d.randomMoveChance) {
    SetState(SoldierState::RunForward, true);
  } else if (IsMelee()) {
    if (dist < d.attackDistance) {
      usePathFinding = false;
      SetState(SoldierState::MeleeAttack);
    } else {
      NextEnemyState();
    }
  } else if (dist >= d.attackDistance) {
    NextEnemyState();
  } else if (grenadeThrower) {
    SetState(SoldierState::GrenadeThrow);
  } else if (!CanSeePlayer()) {
    NextEnemyState();
  } else {
    SetState(d.attackTellTime > 0.01f ? SoldierState::Telling : SoldierState::Shooting);
  }
}

void Soldier::UpdateRun(float dist) {
  const bool timeUp = EnemyMoves::CountDown(*this);
  if (MovingRandom()) {
    running = true;
    return;
  }
  const EnemyData& d = enemyData();
  if (IsMelee()) {
    if (dist < d.attackDistance || timeUp) {
      usePathFinding = false;
      if (dist < d.attackDistance) SetState(SoldierState::MeleeAttack);
      else NextEnemyState();
      return;
    }
  } else {
    // Close to a mech in sight the run ends about eleven times sooner.
    if (dist < 0.8f * d.attackDistance && CanSeePlayer()) timer -= 10.f * engine::Time::deltaTime;
    // The timer is read again rather than timeUp, since the line above may have used it up in this
    // very frame.
    if (timer <= 0.f) {
      usePathFinding = false;
      NextEnemyState();
      return;
    }
  }
  running = true;
  EnemyMoves::StepForward(*this);
}

void Soldier::UpdateOutputs() {
  if (IsFlamer()) SetFlameActive(shooting);
  else if (weapon) weapon->firing = shooting;
  if (!animator) return;
  animator->SetBool("shooting", shooting);
  animator->SetBool("grenadeThrow", state == SoldierState::GrenadeThrow);
  if (IsMelee()) animator->SetBool("meleeAttack", state == SoldierState::MeleeAttack);
  animator->SetBool("runForward", running);
}

void Soldier::SetFlameActive(bool activate) {
  // Only a change passes, so Play is not called anew in each frame of a burst.
  if (!flameVfx || activate == isFlameActivated) return;
  isFlameActivated = activate;
  if (activate) flameVfx->Play();
  else flameVfx->Stop();
}

void Soldier::OnTriggerEnter(engine::Collider& other) {
  Enemy::OnTriggerEnter(other);
  // While path finding steers, touching an obstacle changes nothing; otherwise it forces a new
  // choice.
  if (!isDead() && !usePathFinding && EnemyMoves::IsObstacle(other)) NextEnemyState();
}

void Soldier::OnDeath() {
  // Die stops the weapon but does not touch the flame, so it is put out here.
  if (!isDead()) SetFlameActive(false);
  EnemyMoves::Die(*this);
}
